#include "graphics/raster/clip.h"
#include "graphics/raster/disc.h"
#include "graphics/raster/line.h"
#include "graphics/raster/polygon.h"
#include "page.h"
#include "sloped_line_model.h"

#include <gtest/gtest.h>

#include <random>

namespace graphics {
namespace {

std::vector<PathPoint> Ring(std::initializer_list<Point> points)
{
    std::vector<PathPoint> ring;
    for (const Point point : points)
        ring.push_back({point, ring.empty()});
    return ring;
}

TEST(Disc, TablesHoldTheMidpointCircles)
{
    std::size_t steps = 0;
    std::size_t entries = 0;
    for (int radius = 1; radius <= MaxDiscRadius; ++radius) {
        steps += DiscOfRadius(radius).steps.size();
        entries += DiscOfRadius(radius).outline.size();
    }
    EXPECT_EQ(steps, 14220u);
    EXPECT_EQ(entries, 20397u);
}

TEST(Line, CoversTheWorkedFigures)
{
    const struct {
        Point from, to;
        Stroke stroke;
        Rect box;
        int pixels;
    } cases[] = {
        {{10, 50}, {20, 50}, {5, LineEnd::Square}, {7, 48, 23, 53}, 80},
        {{10, 50}, {20, 50}, {3, LineEnd::Flat}, {10, 49, 20, 52}, 30},
        {{20, 50}, {10, 50}, {1, LineEnd::Flat}, {10, 50, 20, 51}, 10},
        {{10, 50}, {20, 50}, {1, LineEnd::Round}, {10, 50, 21, 51}, 11},
        {{30, 20}, {30, 10}, {4, LineEnd::Flat}, {29, 10, 33, 20}, 40},
        {{10, 10}, {40, 20}, {1, LineEnd::Flat}, {10, 10, 41, 21}, 31},
        {{30, 30}, {30, 30}, {2, LineEnd::Round}, {30, 30, 32, 32}, 4},
        {{30, 30}, {30, 30}, {3, LineEnd::Round}, {29, 29, 32, 32}, 5},
        {{30, 30}, {30, 30}, {21, LineEnd::Round}, {20, 20, 41, 41}, 349},
        {{-500, 5}, {500, 5}, {3, LineEnd::Round}, {0, 4, 64, 7}, 192},
    };
    for (const auto& c : cases) {
        TestPage page(64, 64);
        DrawLine(page.Whole(), c.from, c.to, c.stroke);
        EXPECT_EQ(page.InkBox(), c.box);
        EXPECT_EQ(page.InkCount(), c.pixels) << testing::PrintToString(c.box);
    }
}

TEST(Line, ThinLinesFollowTheErrorTermInEveryOctant)
{
    for (int dx = -12; dx <= 12; ++dx) {
        for (int dy = 1; dy <= 12; ++dy) {
            TestPage drawn(32, 16);
            TestPage stepped = drawn;
            VectorLine(drawn.Whole(), {16 + dx, dy}, {16, 0}, {});

            const int major = std::max(std::abs(dx), dy);
            const int minor = std::min(std::abs(dx), dy);
            for (int i = 0, side = 0, error = 2 * minor - major; i <= major; ++i) {
                const Point p = std::abs(dx) > dy ? Point{i, side} : Point{side, i};
                const int x = dx < 0 ? 16 - p.x : 16 + p.x;
                stepped.Whole().FillSpan(p.y, x, x + 1, {});
                side += error >= 0;
                error += 2 * minor - (error >= 0 ? 2 * major : 0);
            }
            ASSERT_TRUE(drawn == stepped) << dx << ", " << dy;
        }
    }
}

TEST(Line, StampsAgreeWithTheGeneralRoutine)
{
    for (int width = 2; width <= 14; ++width) {
        for (int dx = -31; dx <= 31; ++dx) {
            for (int dy = 0; dy <= 31; ++dy) {
                TestPage stamped(128, 48);
                TestPage general = stamped;
                const Point from{(dx + 31) * 7 % 128, 7}; // at every alignment, and over both sides
                DrawLine(stamped.Whole(), from, {from.x + dx, 7 + dy}, {width});
                DrawLineUnstamped(general.Whole(), from, {from.x + dx, 7 + dy}, {width});
                ASSERT_TRUE(stamped.bits == general.bits) << width << ": " << dx << ", " << dy;
            }
        }
    }
}

TEST(Line, SlopedWidePensHaveThePixelsOfTheWalkers)
{
    // The model builds its own circle table; it must be the rasteriser's.
    int steps = 0, points = 0;
    for (int radius = 1; radius <= MaxDiscRadius; ++radius) {
        int count = 0;
        points += int(model::OutlineOfRadius(radius, &count).size());
        steps += count;
    }
    ASSERT_EQ(std::pair(steps, points), std::pair(14220, 20397));

    int compared = 0, shorterThanWide = 0;
    for (const int width : {2, 3, 4, 5, 6, 9, 16, 25}) {
        for (const LineEnd end : {LineEnd::Flat, LineEnd::Square}) {
            const int extension = end == LineEnd::Square ? (width + 1) / 2 : 0;
            for (int dx = -20; dx <= 20; ++dx) {
                for (int dy = 1; dy <= 20 && dx != 0; ++dy) {
                    const Point from{64, 30}, to{64 + dx, 30 + dy};
                    bool shorter = false;
                    const TestPage expected =
                        model::Draw({from, to, width, extension}, 128, 96, &shorter);
                    TestPage drawn(128, 96);
                    DrawLineUnstamped(drawn.Whole(), to, from, {width, end});
                    ++compared;
                    shorterThanWide += shorter;
                    EXPECT_TRUE(drawn == expected) << "width " << width << ", square ends "
                                                   << extension << ", " << dx << ", " << dy;
                }
            }
        }
    }
    EXPECT_EQ(std::pair(compared, shorterThanWide), std::pair(12800, 2402));
}

TEST(Line, StaysWithinItsReach)
{
    std::mt19937 random;
    const auto near = [&] { return Point{int(180 + random() % 40), int(180 + random() % 40)}; };
    for (int i = 0; i < 600; ++i) {
        const Stroke stroke{int(1 + random() % (i % 2 ? 8 : 170)), LineEnd(i % 3)};
        const Point from = near();
        const Point to = near();
        TestPage free(400, 400);
        TestPage confined = free;
        DrawLine(free.Whole(), from, to, stroke);
        DrawLine(confined.Whole().Clipped(Rect::Between(from, to).Grown(stroke.Reach())), from, to,
                 stroke);
        ASSERT_TRUE(free.bits == confined.bits) << "width " << stroke.width;
    }
}

TEST(Canvas, MasksAddInkOrReplaceIt)
{
    Mask oddWords; // ink in pixels 32 to 63
    for (int y = 0; y < Mask::Size; ++y)
        oddWords.words[2 * y] = ~0u;
    const Mask everywhere;

    const auto inkAfter = [](bool black, const Ink& ink) {
        TestPage page(128, 1);
        page.Whole().FillSpan(0, 0, black ? 128 : 0, {});
        page.Whole().FillSpan(0, 30, 100, ink);
        return page.InkCount();
    };
    EXPECT_EQ(inkAfter(false, {&oddWords}), 32 + 4);
    EXPECT_EQ(inkAfter(true, {&oddWords}), 128);
    EXPECT_EQ(inkAfter(true, {&oddWords, true}), 128 - 2 - 32);
    EXPECT_EQ(inkAfter(true, {&oddWords, true, &everywhere}), 128);
}

TEST(Polygon, CoversTheWorkedFigures)
{
    const auto square = Ring({{10, 10}, {20, 10}, {20, 20}, {10, 20}});
    const auto convex = [](const std::vector<PathPoint>& ring) {
        TestPage page(32, 32);
        FillConvexPolygon(page.Whole(), ring, {});
        return std::pair(page.InkBox(), page.InkCount());
    };
    EXPECT_EQ(convex(square), std::pair(Rect{10, 10, 21, 20}, 110));
    EXPECT_EQ(convex(Ring({{0, 0}, {10, 0}, {0, 10}})), std::pair(Rect{0, 0, 11, 10}, 65));
    EXPECT_EQ(convex(Ring({{9, 5}, {3, 5}, {6, 5}})), std::pair(Rect{3, 5, 10, 6}, 7));

    TestPage page(32, 32);
    FillPolygon(page.Whole(), PolygonPath(Ring({{9, 5}, {3, 5}, {12, 5}})), FillRule::EvenOdd, {});
    EXPECT_EQ(page.InkBox(), (Rect{3, 5, 13, 7})) << "a flat ring must not vanish";

    EXPECT_TRUE(IsYMonotonePolygon(square));
    EXPECT_FALSE(IsYMonotonePolygon(Ring({{0, 0}, {1, 10}, {2, 0}, {3, 10}})));
}

TEST(Clip, CutsSegmentsAndPolygons)
{
    const Rect window{0, 0, 100, 100};
    Point from{-10, 5};
    Point to{10, 10};
    EXPECT_TRUE(ClipSegment(from, to, window));
    EXPECT_EQ(from, (Point{0, 8}));
    from = {-30, 10};
    to = {10, -30};
    EXPECT_FALSE(ClipSegment(from, to, window)) << "it passes the corner";

    EXPECT_EQ(ClipPolygon(Ring({{-10, 50}, {10, 40}, {10, 60}, {-10, 50}}), window),
              Ring({{0, 55}, {0, 45}, {10, 40}, {10, 60}}));
    EXPECT_TRUE(ClipPolygon(Ring({{-10, 50}, {-1, 40}, {-5, 60}}), window).empty());
    EXPECT_EQ(BoundsOf(ClipPolygon(Ring({{-900, -50}, {900, -50}, {0, 900}}), window)), window);
}

} // namespace
} // namespace graphics
