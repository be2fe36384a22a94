#include "graphics/text/outline_builder.h"

#include <algorithm>
#include <cstdlib>

namespace graphics {
namespace {

constexpr int FixedToOutlineShift = 12;
constexpr int64_t FewestCurveSteps = 3;
constexpr int64_t MostCurveSteps = 20;
constexpr int DeviationPerStepShift = 14;

/// One coordinate of a cubic curve, in quarters of its 16.16 values.
struct CubicAxis {
    CubicAxis(int64_t start, int64_t first, int64_t second, int64_t end)
        : p0(start / 4), p1(first / 4), p2(second / 4), p3(end / 4)
    {}

    int64_t Deviation() const
    {
        return std::abs(p1 - p0 - (p3 - p0) / 3) + std::abs(p2 - p1 - (p3 - p1) / 2);
    }

    /// The value after `k` of `n` steps, in outline units.
    int32_t At(int64_t k, int64_t n) const
    {
        constexpr int64_t QuartersPerOutlineUnit = (1 << FixedToOutlineShift) / 4;
        const int64_t r = n - k;
        const int64_t sum =
            p0 * r * r * r + 3 * p1 * k * r * r + 3 * p2 * k * k * r + p3 * k * k * k;
        return static_cast<int32_t>(sum / (n * n * n * QuartersPerOutlineUnit));
    }

    int64_t p0, p1, p2, p3;
};

} // namespace

void OutlineBuilder::MoveTo(Fixed point)
{
    CloseContour();
    LineTo(point);
    outline_.back().move = true;
    contourStart_ = outline_.back().at;
}

void OutlineBuilder::LineTo(Fixed point)
{
    outline_.push_back({{static_cast<int32_t>(point.x >> FixedToOutlineShift),
                         static_cast<int32_t>(point.y >> FixedToOutlineShift)}});
    current_ = point;
}

void OutlineBuilder::QuadraticTo(Fixed control, Fixed end)
{
    const auto towardsControl = [&](Fixed from) {
        return Fixed{(from.x + 2 * control.x + 2) / 3, (from.y + 2 * control.y + 2) / 3};
    };
    CubicTo(towardsControl(current_), towardsControl(end), end);
}

void OutlineBuilder::CubicTo(Fixed first, Fixed second, Fixed end)
{
    const CubicAxis x(current_.x, first.x, second.x, end.x);
    const CubicAxis y(current_.y, first.y, second.y, end.y);
    const int64_t steps = std::clamp((x.Deviation() + y.Deviation()) >> DeviationPerStepShift,
                                     FewestCurveSteps, MostCurveSteps);
    for (int64_t step = 1; step < steps; ++step)
        outline_.push_back({{x.At(step, steps), y.At(step, steps)}});
    LineTo(end);
}

Outline OutlineBuilder::Finish()
{
    CloseContour();
    return std::move(outline_);
}

void OutlineBuilder::CloseContour()
{
    if (!outline_.empty() && outline_.back().at != contourStart_)
        outline_.push_back({contourStart_});
}

} // namespace graphics
