#include "graphics/vector/device_renderer.h"
#include "sketch.h"

#include <gmock/gmock.h>

namespace graphics {
namespace {

using testing::ElementsAre;

struct Recorder final : DeviceSink {
    void SelectPen(const DevicePen& pen) override
    {
        calls.push_back(
            fmt::format("pen {} width {} {:06X}", pen.number, pen.width, pen.shownColour));
    }
    void Polyline(std::span<const PathPoint> points) override { Record("lines", points); }
    void Dot(Point at) override { Record("dot", {{{at}}}); }
    void FillPolygon(std::span<const PathPoint> points) override { Record("fill", points); }
    void FocusRect(const Rect& area) override { calls.push_back(testing::PrintToString(area)); }

    void Record(std::string call, std::span<const PathPoint> points)
    {
        for (const PathPoint& point : points) {
            call += fmt::format(" {}{},{}", point.move ? "m" : "", point.at.x, point.at.y);
            segments += point.move ? 0 : 1;
        }
        calls.push_back(call);
    }

    std::vector<std::string> calls;
    int segments = 0;
};

std::vector<std::string> Calls(Sketch& sketch, const RenderOptions& options = {})
{
    Recorder sink;
    RenderJUVToDC(sketch.Scene(), options, sink);
    return sink.calls;
}

TEST(DeviceRenderer, HandsOverClippedShapesInOrder)
{
    Sketch sketch(100, 100);
    sketch.scene.pens.options = records::PenMapping::Widths;
    sketch.scene.pens.pens[2].colour = White;
    sketch.Line({50, 10}, {150, 10});
    sketch.DrawTo(150, 20);
    sketch.DrawTo(50, 20);
    sketch.SetPenWidth(2, 9);
    sketch.SelectPen(2);
    sketch.Line({5, 5}, {5, 5});
    sketch.Area({{7, 7}, {7, 7}, {7, 7}});
    sketch.Box({200, 200, 300, 300});
    sketch.Area({{1, 1}, {120, 1}, {1, 9}});

    EXPECT_THAT(Calls(sketch),
                ElementsAre("pen 1 width 4 000000", "lines m50,10 100,10 m100,20 50,20",
                            "pen 2 width 9 000000", "dot 5,5", "fill m1,1 100,1 100,2 1,9"));
    EXPECT_EQ(Calls(sketch, {.outlinePolygons = true}).back(), "lines m1,1 100,1 m100,2 1,9 1,1");
    EXPECT_THAT(Calls(sketch, {.drawVectors = false, .drawFrame = true}),
                ElementsAre("[0, 101) x [0, 101)", "[1, 100) x [1, 100)", "[2, 99) x [2, 99)"));
}

TEST(DeviceRenderer, LongRunsLoseNoSegmentAndCanBeCancelled)
{
    Sketch sketch(6000, 10);
    for (int i = 1; i <= 5000; ++i)
        sketch.DrawTo(i, i % 2);

    Recorder whole;
    EXPECT_FALSE(RenderJUVToDC(sketch.Scene(), {}, whole).cancelled);
    EXPECT_EQ(whole.segments, 5000);
    EXPECT_THAT(whole.calls[2], testing::StartsWith("lines m1999,1 2000,0"));

    Recorder stopped;
    EXPECT_TRUE(
        RenderJUVToDC(sketch.Scene(), {.cancelRequested = [] { return true; }}, stopped).cancelled);
    EXPECT_EQ(stopped.segments, 2000);
}

} // namespace
} // namespace graphics
