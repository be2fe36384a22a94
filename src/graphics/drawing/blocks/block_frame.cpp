#include "graphics/drawing/blocks/block_frame.h"

#include "imaging/vectorcode/juv_header.h"

namespace graphics {
namespace {

using imaging::Interval;
namespace BandFlag = records::BandFlag;

/// The `rowDirection` that reverses the rows without turning the raster over.
constexpr int ReversedOnly = 2;

int OutputPosition(double value)
{
    // Without it, 300 pixels at 400/300 could come to 399.
    constexpr double Tolerance = 1e-6;
    return static_cast<int>(std::min(value + Tolerance, 4.0 * MaxCoordinate));
}

} // namespace

Interval BlockAxis::Scaled(int first, int end) const
{
    const int from = OutputPosition(first * scale);
    return {from, std::max(from + 1, OutputPosition(end * scale))};
}

int BlockAxis::SourceOf(int position) const
{
    return static_cast<int>(std::int64_t{position} * sourceSize / OutputSize());
}

Interval BlockAxis::OnPage(Interval positions) const
{
    if (backward)
        return {anchor - positions.end, anchor - positions.first};
    return {anchor + positions.first, anchor + positions.end};
}

Interval BlockAxis::Within(const Rect& area) const
{
    const int low = (vertical ? area.top : area.left) - anchor;
    const int high = (vertical ? area.bottom : area.right) - anchor;
    return {std::max(0, backward ? -high : low), std::min(OutputSize(), backward ? -low : high)};
}

BlockFrame::BlockFrame(const imaging::RasterBlockHead& head, const Transform& transform)
{
    // The page directions of the drawing's x axis, and of its y axis counted downward.
    const bool turned = transform.IsRotated();
    const BlockAxis right{.vertical = turned,
                          .backward = transform.placement.Has(BandFlag::Mirror) != turned};
    const bool turnedOver = head.rowDirection != 0 && head.rowDirection != ReversedOnly;
    const BlockAxis up{.vertical = !turned,
                       .backward = transform.placement.Has(BandFlag::Flip) == turnedOver};

    // A plotter's raster rows lie across its x axis, unless the block says otherwise.
    columns = head.orientation == 0 ? up : right;
    rows = head.orientation == 0 ? right : up;
    columns.backward ^= head.orientation != 0;
    rows.backward ^= head.rowDirection != 0;

    const auto units = [&](std::int64_t dots) {
        return dots * imaging::JuvUnitsPerInch / head.resolution;
    };
    const Point anchor = transform.ConvertCoords(units(head.x), units(head.y));
    columns.anchor = columns.vertical ? anchor.y : anchor.x;
    rows.anchor = rows.vertical ? anchor.y : anchor.x;
    columns.sourceSize = head.sourceWidth;
    rows.sourceSize = head.sourceHeight;

    // One target size alone stretches both ways.
    std::optional<double> across;
    std::optional<double> down;
    if (head.targetWidth)
        across = static_cast<double>(*head.targetWidth) / head.sourceWidth;
    if (head.targetHeight)
        down = static_cast<double>(*head.targetHeight) / head.sourceHeight;
    const double scale = transform.pixelsPerUnit * imaging::JuvUnitsPerInch / head.resolution;
    columns.scale = scale * across.value_or(down.value_or(1));
    rows.scale = scale * down.value_or(across.value_or(1));
}

Rect BlockFrame::OnPage(Interval columnPositions, Interval rowPositions) const
{
    const Interval along = columns.OnPage(columnPositions);
    const Interval across = rows.OnPage(rowPositions);
    if (columns.vertical)
        return {across.first, along.first, across.end, along.end};
    return {along.first, across.first, along.end, across.end};
}

} // namespace graphics
