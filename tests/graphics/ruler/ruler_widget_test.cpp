#include "graphics/ruler/ui/ruler.h"

#include <gtest/gtest.h>

#include <QImage>

namespace graphics {
namespace {

/// The length of each tick, in the order of the pixels along the ruler; ticks run from the border
/// line at the edge next to the drawing.
std::vector<int> TickLengths(Qt::Orientation orientation, const RulerScale& scale)
{
    constexpr int Length = 120;
    const bool horizontal = orientation == Qt::Horizontal;
    CRuler ruler(orientation, nullptr);
    ruler.resize(horizontal ? QSize(Length, CRuler::Thickness) : QSize(CRuler::Thickness, Length));
    ruler.Layout(scale, 0);
    const QImage picture = ruler.grab().toImage();
    const auto ink = [&](int along, int across) {
        const QPoint at =
            horizontal ? QPoint(along, across) : QPoint(CRuler::Thickness - 1 - across, along);
        return qGray(picture.pixel(at)) < 200;
    };
    std::vector<int> lengths;
    for (int along = 0; along < Length; ++along) {
        int length = 1;
        while (length < CRuler::Thickness && ink(along, length))
            ++length;
        if (length > 1)
            lengths.push_back(length);
    }
    return lengths;
}

TEST(RulerWidget, TicksStopShortOfTheFarEdgeByTheirRank)
{
    // Ticks ten pixels apart, from a labelled one at the zero.
    RulerScale metric{.units = records::Units::Millimetres, .tickSpacing = 10, .ticksPerLabel = 10};
    metric.pixelsPerUnit = 100;
    RulerScale inches{.units = records::Units::Inches, .tickSpacing = 10, .ticksPerLabel = 8};
    inches.pixelsPerUnit = 80;
    const std::vector<int> metricAcross = {20, 4, 4, 4, 4, 6, 4, 4, 4, 4, 20, 4};
    const std::vector<int> metricDown = {20, 5, 5, 5, 5, 8, 5, 5, 5, 5, 20, 5};
    const std::vector<int> inchTicks = {20, 4, 6, 4, 8, 4, 6, 4, 20, 4, 6, 4};
    EXPECT_EQ(TickLengths(Qt::Horizontal, metric), metricAcross);
    EXPECT_EQ(TickLengths(Qt::Vertical, metric), metricDown);
    EXPECT_EQ(TickLengths(Qt::Horizontal, inches), inchTicks);
    EXPECT_EQ(TickLengths(Qt::Vertical, inches), inchTicks);
}

} // namespace
} // namespace graphics
