#include "plugins/converter/dasher.h"

namespace plugins {

Dasher::Dasher(std::vector<Dash> pattern) : pattern_(std::move(pattern))
{
    for (const Dash& dash : pattern_)
        period_ += dash.length;
    Restart();
}

void Dasher::Restart()
{
    index_ = 0;
    remaining_ = pattern_.empty() ? 0 : pattern_.front().length;
}

void Dasher::Walk(Point from, Point to, const Output& output)
{
    // Keeps rounding errors from starting a dash at the very end of the line.
    constexpr double Slack = 1e-6;
    const double length = Length(to - from);
    if (!(period_ > 0 && length > 0))
        return;
    for (double done = 0; done < length - Slack;) {
        const double step = std::min(remaining_, length - done);
        if (pattern_[index_].drawn)
            output(Between(from, to, done / length), Between(from, to, (done + step) / length));
        done += step;
        remaining_ -= step;
        if (remaining_ <= 0) {
            index_ = (index_ + 1) % pattern_.size();
            remaining_ = pattern_[index_].length;
        }
    }
}

void Dasher::WalkFitted(Point from, Point to, int repeats, const Output& output) const
{
    if (!(period_ > 0))
        return;
    const double stretch = Length(to - from) / (repeats * period_);
    auto stretched = pattern_;
    for (Dash& dash : stretched)
        dash.length *= stretch;
    Dasher fitted(std::move(stretched));
    fitted.remaining_ /= 2;
    fitted.Walk(from, to, output);
}

} // namespace plugins
