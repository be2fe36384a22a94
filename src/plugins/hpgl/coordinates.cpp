#include "plugins/hpgl/coordinates.h"

#include "imaging/vectorcode/juv_header.h"

namespace plugins::hpgl {
namespace {

/// What a desktop pen plotter can reach, in inches. Files that scale without giving a size were
/// written for one.
constexpr Point DefaultPlotSize = {10000.0 / 1016, 7200.0 / 1016};

/// A file that gives only the plot's length leaves the width to the roll.
constexpr double RollWidthInInches = 36;

} // namespace

double Millimetres(double length)
{
    return length / 25.4 * imaging::JuvUnitsPerInch;
}

Coordinates::Coordinates(int unitsPerInch)
    : dotsPerUnit_(double(imaging::JuvUnitsPerInch) / unitsPerInch),
      defaultPlotSize_(DefaultPlotSize * unitsPerInch),
      plotSize_(defaultPlotSize_)
{
    Reset();
}

void Coordinates::Reset()
{
    quarterTurns_ = 0;
    scaling_.reset();
    SetScalingPoints({}, {});
}

void Coordinates::SetPlotSize(std::optional<double> length, std::optional<double> width)
{
    hasPlotSize_ = length && *length > 0 && width.value_or(1) > 0;
    feedsAlongX_ = true;
    plotSize_ = defaultPlotSize_;
    if (hasPlotSize_) {
        const double roll = RollWidthInInches * imaging::JuvUnitsPerInch / dotsPerUnit_;
        const double across = width.value_or(std::min(*length, roll));
        feedsAlongX_ = *length >= across;
        plotSize_ = {std::max(*length, across), std::min(*length, across)};
    }
    SetScalingPoints({}, {});
}

void Coordinates::SetRotation(int degrees)
{
    if (degrees % 90 != 0)
        return;
    quarterTurns_ = (degrees / 90 % 4 + 4) % 4;
    Update();
}

void Coordinates::SetScalingPoints(std::optional<Point> p1, std::optional<Point> p2)
{
    p2_ = !p1 ? Limits() : p2.value_or(*p1 + Span());
    p1_ = p1.value_or(Point{});
    if (p2_.x == p1_.x)
        ++p2_.x;
    if (p2_.y == p1_.y)
        ++p2_.y;
    Update();
}

void Coordinates::SetScaling(std::optional<Scaling> scaling)
{
    if (scaling) {
        const bool byFactor = scaling->kind == Scaling::Kind::PointFactor;
        const Point range = byFactor ? scaling->maximum : scaling->maximum - scaling->minimum;
        if (range.x == 0 || range.y == 0)
            return;
    }
    scaling_ = scaling;
    Update();
}

Point Coordinates::Limits() const
{
    return quarterTurns_ % 2 ? Point{plotSize_.y, plotSize_.x} : plotSize_;
}

double Coordinates::PercentOfDiagonal(double percent) const
{
    return Length(Span()) * dotsPerUnit_ * percent / 100;
}

Frame Coordinates::UserToPlotter() const
{
    if (!scaling_)
        return {};
    const auto& [kind, minimum, maximum, placing] = *scaling_;
    const Point range = maximum - minimum;
    Point factor = kind == Scaling::Kind::PointFactor
                       ? maximum
                       : Point{Span().x / range.x, Span().y / range.y};
    Point corner = p1_;
    if (kind == Scaling::Kind::Isotropic) {
        const double common = std::min(std::abs(factor.x), std::abs(factor.y));
        factor = {std::copysign(common, factor.x), std::copysign(common, factor.y)};
        corner = corner + Point{(Span().x - range.x * factor.x) * placing.x / 100,
                                (Span().y - range.y * factor.y) * placing.y / 100};
    }
    return {
        {factor.x, 0}, {0, factor.y}, corner - Point{minimum.x * factor.x, minimum.y * factor.y}};
}

void Coordinates::Update()
{
    const Point size = SheetSize();
    const Point origins[] = {{0, 0}, {size.x, 0}, size, {0, size.y}};
    Point xAxis = {dotsPerUnit_, 0};
    for (int turn = 0; turn < quarterTurns_; ++turn)
        xAxis = LeftOf(xAxis);
    plotter_ = {xAxis, LeftOf(xAxis), origins[quarterTurns_]};
    user_ = plotter_.After(UserToPlotter());
}

} // namespace plugins::hpgl
