#include "graphics/pens/patterns.h"
#include "imaging/vectorcode/raster_block.h"
#include "platform/error.h"
#include "records/stored_image.h"
#include "sketch.h"
#include "support/folders.h"
#include "support/shell.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

namespace graphics {
namespace {

namespace BandFlag = records::BandFlag;

std::vector<Point> Star(Point centre, int radius, int points, int step)
{
    std::vector<Point> star;
    for (int i = 0; i < points; ++i) {
        const double angle = 2 * std::numbers::pi * i * step / points;
        star.push_back(
            {centre.x + int(radius * std::sin(angle)), centre.y - int(radius * std::cos(angle))});
    }
    return star;
}

TEST(BandRenderer, ThePageDoesNotDependOnBandsOrStrips)
{
    Sketch sketch(700, 900);
    sketch.scene.pens.pens[4].pattern = 83;
    sketch.scene.pens.pens[5].pattern = 110;
    std::mt19937 random;
    const auto between = [&](int low, int high) {
        return low + int(random() % unsigned(high - low));
    };
    sketch.Area(Star({350, 450}, 480, 5000, 7));
    sketch.SetEffectMode(1);
    for (int i = 0; i < 900; ++i) {
        const auto pen = std::uint16_t(between(1, 7));
        sketch.SelectPen(pen);
        sketch.SetPenWidth(pen, std::uint16_t(between(1, i % 300 == 0 ? 398 : 20)));
        sketch.SetEffectMode(between(0, 3));
        sketch.SetLineShade(between(0, 2) * between(0, 100));
        sketch.SetFillShade(between(0, 100));
        const Point at{between(-30, 730), between(-30, 930)};
        const int reach = i % 4 == 0 ? 400 : 35;
        const auto near = [&] {
            return Point{at.x + between(-reach, reach), at.y + between(-reach, reach)};
        };
        std::vector<Point> corners(std::size_t(between(3, 9)));
        std::ranges::generate(corners, near);
        if (i % 7 == 0)
            sketch.Area(corners);
        else
            sketch.Line(at, near());
    }

    const TestPage whole = sketch.Render();
    EXPECT_NEAR(whole.InkCount(), 700 * 900 / 2, 700 * 900 / 3);
    for (const int rows : {1, 40, 257})
        EXPECT_TRUE(sketch.Render(rows) == whole) << rows << " rows";

    // Another top of the clip rectangle moves the list's own strips.
    sketch.scene.clip.top = 57;
    TestPage clipped = sketch.Render();
    std::copy_n(whole.bits.begin(), 57 * whole.rowBytes, clipped.bits.begin());
    EXPECT_TRUE(clipped == whole);
}

TEST(BandRenderer, AgreesWithGhostscriptAwayFromEdges)
{
    for (const bool evenOdd : {false, true}) {
        Sketch sketch(1200, 1200);
        SetBits(sketch.scene.pens.options, records::PenMapping::AlternateFill, evenOdd);
        std::string ps = "0 216 translate 0.18 -0.18 scale 0.5 0.5 translate\n";
        int count = 0;
        for (const Point end : Star({600, 600}, 540, 41, 1)) {
            const Point start{(end.x + 600) / 2, (end.y + 600) / 2};
            const int width = 1 + count * 7 % 34;
            const int shape = count++ % 3;
            sketch.SelectPen(std::uint16_t(1 + shape));
            sketch.SetAllPenWidths(std::uint16_t(width));
            sketch.Line(start, end);
            // A sloped square end reaches out by the sum of its two extents, not by their length.
            const double dx = end.x - start.x;
            const double dy = end.y - start.y;
            const double push = shape == 1 ? width / 2.0 / (std::abs(dx) + std::abs(dy)) : 0;
            ps += fmt::format("{} setlinewidth {} setlinecap {} {} moveto {} {} lineto stroke\n",
                              width, shape == 0 ? 1 : 0, start.x - push * dx, start.y - push * dy,
                              end.x + push * dx, end.y + push * dy);
        }
        sketch.SelectPen(1);
        sketch.SetAllPenWidths(151);
        sketch.Line({90, 90}, {90, 90});
        ps += "90 90 75.5 0 360 arc fill\n";
        for (const auto& area : {Star({600, 600}, 240, 5, 2), Star({1100, 1100}, 90, 9, 4),
                                 Star({100, 1100}, 80, 3, 1)}) {
            sketch.Area(area);
            for (const Point& p : area)
                ps +=
                    fmt::format("{} {} {}\n", p.x, p.y, &p == &area.front() ? "moveto" : "lineto");
            ps += evenOdd ? "eofill\n" : "fill\n";
        }

        test::WriteScratch("ours.pbm", sketch.Render(100).Pbm());
        test::WriteScratch("page.ps", ps + "showpage\n");
        test::Shell("gs -q -o theirs.pbm -sDEVICE=pbmraw -r400 -g1200x1200 page.ps");
        // All ink of either picture lies within two pixels of the other's.
        for (const char* pictures : {"ours.pbm -morphology Erode Square:2 theirs.pbm",
                                     "theirs.pbm -morphology Erode Square:2 ours.pbm"}) {
            EXPECT_EQ(test::Shell(fmt::format(
                          "convert {} -compose MinusSrc -composite -format '%[fx:maxima]' info:",
                          pictures)),
                      "0")
                << pictures;
        }
    }
}

TEST(BandRenderer, TurnsAndMirrorsLikeImageMagick)
{
    const auto render = [](std::uint32_t flags, const char* file) {
        const bool rotated = (flags & BandFlag::Rotate) != 0;
        Sketch sketch(rotated ? 81 : 121, rotated ? 121 : 81);
        sketch.SetAllPenWidths(7);
        sketch.Line({20, 10}, {20, 70});
        sketch.Line({20, 70}, {100, 70});
        sketch.Line({20, 40}, {60, 40});

        records::StoredImage drawing{.PaperWidth = 120,
                                     .PaperHeight = 80,
                                     .PaperHorzDPI = 400,
                                     .PaperVertDPI = 400,
                                     .HorzDPI = 400,
                                     .VertDPI = 400,
                                     .ExtentRight = 120,
                                     .ExtentBottom = 80,
                                     .RenderScale = 1,
                                     .FileFormat = records::FileFormat::VectorCode};
        const records::BandPlacement placement{
            .flags = flags, .bandWidth = rotated ? 80 : 120, .bandHeight = rotated ? 120 : 80};
        const Transform& transform = sketch.scene.transform = Transform(placement, drawing, 1);
        EXPECT_EQ(transform.UnconvertCoords(transform.ConvertCoords(33, 44)), (Point{33, 44}));
        const TestPage page = sketch.Render();
        test::WriteScratch(file, page.Pbm());
        return page;
    };

    EXPECT_TRUE(render(0, "plain.pbm").IsInk(100, 10)) << "the y axis of vector code points up";
    const std::pair<std::uint32_t, const char*> cases[] = {
        {BandFlag::Mirror, "-flop"},
        {BandFlag::Flip, "-flip"},
        {BandFlag::Flip | BandFlag::Mirror, "-rotate 180"},
        {BandFlag::Rotate, "-rotate 270"},
        {BandFlag::Rotate | BandFlag::Mirror, "-transpose"},
        {BandFlag::Rotate | BandFlag::Flip, "-transverse"},
        {BandFlag::Rotate | BandFlag::Flip | BandFlag::Mirror, "-rotate 90"},
    };
    for (const auto& [flags, operation] : cases) {
        render(flags, "ours.pbm");
        test::Shell(fmt::format("convert plain.pbm {} theirs.pbm", operation));
        EXPECT_EQ(test::DifferingPixels(test::Scratch("ours.pbm"), test::Scratch("theirs.pbm")), 0)
            << operation;
    }
}

TEST(BandRenderer, BorderAndWindowNarrowTheClip)
{
    Transform transform;
    transform.placement.clip = {0, 95, 0, 200};
    const records::StoredImage drawing{.ExtentRight = 110,
                                       .ExtentBottom = 100,
                                       .WindowLeft = 30,
                                       .WindowRight = 500,
                                       .WindowBottom = 500,
                                       .WindowFlag = true,
                                       .BorderSize = 10,
                                       .BorderRemoval = true};
    EXPECT_EQ(AdjustClipping(transform, drawing), (Rect{30, 10, 95, 90}));
    EXPECT_THROW(Transform({}, drawing, 1), platform::Error) << "it has no resolution";
}

TEST(BandRenderer, APolygonEndsWithItsCountAndPensOfNoWidthDrawNothing)
{
    Sketch sketch(64, 64);
    sketch.scene.pens.pens[1].width = 1;
    sketch.scene.pens.pens[2].width = 0;
    sketch.Box({10, 10, 20, 20});
    sketch.Line({40, 40}, {40, 40});
    sketch.SelectPen(2);
    sketch.Box({0, 0, 60, 60});
    sketch.Line({0, 0}, {60, 60});

    // Only a set whose least width is 0 switches a pen of width 0 off; any other gives it that.
    sketch.scene.pens.minWidth = 0;
    const TestPage page = sketch.Render();
    EXPECT_EQ(page.InkCount(), 110 + 1);
    EXPECT_TRUE(page.IsInk(40, 40));
    sketch.scene.pens.minWidth = 1;
    const TestPage least = sketch.Render();
    EXPECT_TRUE(least.IsInk(0, 0) && least.IsInk(30, 30));
}

TEST(BandRenderer, ActivePatternsFollowTheDirection)
{
    Sketch sketch(64, 64);
    sketch.scene.pens.pens[1].pattern = 83;
    sketch.Line({0, 5}, {63, 5});
    sketch.Line({5, 20}, {5, 63});
    const TestPage page = sketch.Render();
    for (int i = 20; i < 60; ++i) {
        EXPECT_EQ(page.IsInk(i, 5), BuiltInPatterns().Patterns[91].Ink(i, 5));
        EXPECT_EQ(page.IsInk(5, i), BuiltInPatterns().Patterns[83].Ink(5, i));
    }
}

TEST(BandRenderer, RasterBlocksKeepTheirPlaceAmongTheVectors)
{
    struct BlackPicture final : BandPicture {
        Rect Bounds() const override { return {0, 100, 10, 300}; }
        void Draw(const Canvas& canvas) const override { canvas.FillRect(Bounds(), {}); }
    };
    Sketch sketch(32, 400);
    sketch.SetEffectMode(0); // opaque, so that an empty fill erases
    sketch.SetFillShade(0);
    sketch.Box({0, 0, 31, 400});
    sketch.RasterInfo(imaging::StoreRasterBlockHead({}), {});
    sketch.Box({0, 120, 31, 290});

    for (const int rows : {400, 50}) {
        const TestPage page = sketch.Render(
            rows, [](auto, const VectorScene&) { return std::make_unique<BlackPicture>(); });
        EXPECT_EQ(page.InkCount(), 10 * (20 + 10));
    }
}

TEST(BandRenderer, CodeThatCannotBeDecodedIsAnError)
{
    Sketch sketch(64, 64);
    for (int i = 0; i < 100; ++i)
        sketch.Line({i, 0}, {0, i});
    VectorScene scene = sketch.Scene();
    for (const auto& [size, number] : {std::pair{0, 60143u}, {100, 60144u}, {500, 60145u}}) {
        scene.code = std::span(sketch.code).first(size);
        try {
            (void)DecodeForBands(scene, {});
            ADD_FAILURE() << size << " bytes were accepted";
        } catch (const platform::Error& error) {
            EXPECT_EQ(error.Number(), number);
        }
    }
}

} // namespace
} // namespace graphics
