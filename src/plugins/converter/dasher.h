#pragma once

#include "plugins/converter/geometry.h"

#include <functional>

namespace plugins {

struct Dash {
    double length = 0; ///< a drawn dash of no length is a dot
    bool drawn = false;
};

/// Cuts lines into the dashes of a pattern.
class Dasher {
public:
    using Output = std::function<void(Point from, Point to)>;

    Dasher() = default;
    explicit Dasher(std::vector<Dash> pattern);

    /// The length of one repetition. Nothing can be walked while it is 0.
    double Period() const { return period_; }

    /// Goes back to the start of the pattern.
    void Restart();

    /// Carries the rest of the current dash or gap over into the next line.
    void Walk(Point from, Point to, const Output& output);

    /// Stretches `repeats` whole repetitions over the line, with half of the first dash at each
    /// end.
    void WalkFitted(Point from, Point to, int repeats, const Output& output) const;

private:
    std::vector<Dash> pattern_;
    double period_ = 0;
    std::size_t index_ = 0;
    double remaining_ = 0;
};

} // namespace plugins
