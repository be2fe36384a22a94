#include "graphics/ruler/ui/ruler.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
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

TEST(RulerWidget, LabelsAtTheEndsStayInsideTheRuler)
{
    // Labels every 100 pixels, one on the zero and one ten pixels from the other end: a label right
    // of its tick would run past the end of the ruler.
    constexpr int Length = 110;
    RulerScale scale{.units = records::Units::Millimetres, .tickSpacing = 10, .ticksPerLabel = 10};
    scale.pixelsPerUnit = 100;
    // The vertical ruler counts from its lower end, and its labels read upwards.
    struct Case {
        Qt::Orientation orientation;
        const char* nearStart;
        const char* nearEnd;
    };
    for (const Case& test : {Case{Qt::Horizontal, "0", "10"}, Case{Qt::Vertical, "0", "-10"}}) {
        const bool horizontal = test.orientation == Qt::Horizontal;
        SCOPED_TRACE(horizontal ? "horizontal" : "vertical");
        CRuler ruler(test.orientation, nullptr);
        ruler.resize(horizontal ? QSize(Length, CRuler::Thickness)
                                : QSize(CRuler::Thickness, Length));
        ruler.Layout(scale, 0);
        const QImage picture = ruler.grab().toImage();
        const auto ink = [&](int along, int across) {
            return qGray(picture.pixel(horizontal ? QPoint(along, across)
                                                  : QPoint(across, along))) < 200;
        };
        // Ink of a figure across the ruler at `along`: in the band clear of the short ticks, and
        // not a labelled tick, which crosses the whole ruler.
        const auto figure = [&](int along) {
            const int first = horizontal ? 9 : 1, last = horizontal ? CRuler::Thickness - 2 : 11;
            bool any = false, all = true;
            for (int across = 0; across < CRuler::Thickness; ++across) {
                const bool inked = ink(along, across);
                all = all && inked;
                any = any || (inked && across >= first && across <= last);
            }
            return any && !all;
        };
        // How far the figures in a stretch of the ruler reach, first ink to last.
        const auto extent = [&](int from, int to) {
            int first = -1, last = -1;
            for (int along = from; along < to; ++along) {
                if (figure(along))
                    last = along, first = first < 0 ? along : first;
            }
            return first < 0 ? 0 : last - first + 1;
        };
        const QFontMetrics metrics(ruler.font());
        const auto whole = [&](const char* label) {
            return metrics.tightBoundingRect(label).width() - 1;
        };
        EXPECT_FALSE(figure(0) || figure(Length - 1)) << "a figure is cut at an end";
        EXPECT_GE(extent(0, Length / 4), whole(test.nearStart)) << test.nearStart;
        EXPECT_GE(extent(Length * 3 / 4, Length), whole(test.nearEnd)) << test.nearEnd;
    }
}

} // namespace
} // namespace graphics
