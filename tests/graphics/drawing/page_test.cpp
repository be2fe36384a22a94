#include "graphics/drawing/placement.h"
#include "platform/error.h"
#include "platform/progress.h"
#include "samples.h"

#include <gtest/gtest.h>

namespace graphics {
namespace {

using records::Alignment;
using records::Image;

/// A black rectangle of 200 by 100 dots, as a raster or as vector code, on paper of 600 by 400.
Image Slab(bool vector)
{
    Image slab;
    if (vector) {
        imaging::Encoder code(400, "slab", 0);
        code.Polygon(std::vector<imaging::JuvVertex>{
            {{70, -30}, true}, {{270, -30}}, {{270, 70}}, {{70, 70}}});
        slab = Opened(code.Finish());
    } else {
        test::Shell("test -f slab.tif || convert -size 200x100 xc:black -monochrome "
                    "-units PixelsPerInch -density 400 -compress Group4 slab.tif");
        slab = DrawingOfFile(test::Scratch("slab.tif"));
    }
    slab.PaperWidth = 600;
    slab.PaperHeight = 400;
    return slab;
}

void ExpectInkIn(const Image& drawing, const Rect& expected, int tolerance = 1)
{
    const Rect ink = InkBounds(Print(drawing));
    EXPECT_NEAR(ink.left, expected.left, tolerance);
    EXPECT_NEAR(ink.top, expected.top, tolerance);
    EXPECT_NEAR(ink.right, expected.right, tolerance);
    EXPECT_NEAR(ink.bottom, expected.bottom, tolerance);
}

std::string MagickTurn(int degrees, bool mirror)
{
    return fmt::format("{} -rotate -{} +repage", mirror ? "-flop" : "", degrees);
}

TEST(Page, RastersOfEveryCodingComeOutPixelForPixel)
{
    MakeFigureTiff();
    for (const char* command :
         {"tiffcp -c none -r 7 figure.tif in", "tiffcp -c packbits -B figure.tif in",
          "tiffcp -c g3:2d figure.tif in", "tiffcp -c g4 -t -w 64 -l 48 figure.tif in",
          "convert figure.pbm cals:in"}) {
        test::Shell(command);
        const auto sheet = Print(DrawingOfFile(test::Scratch("in")), {.rows = 40});
        EXPECT_EQ(test::DifferingPixels(SavePbm(sheet, "out.pbm"), "figure.pbm"), 0) << command;
    }
}

TEST(Page, TurnsAndMirrorsAsImageMagickDoes)
{
    const Image raster = DrawingOfFile(MakeFigureTiff());
    SavePbm(Print(VectorFigure()), "vector.pbm");
    for (int variant = 0; variant < 8; ++variant) {
        const int degrees = variant % 4 * 90;
        const bool mirror = variant >= 4;
        const std::string turn = MagickTurn(degrees, mirror);
        SCOPED_TRACE(turn);

        Image drawing = raster;
        Turn(drawing, degrees, mirror);
        test::Shell(fmt::format("convert figure.pbm {} expected.pbm", turn));
        EXPECT_EQ(test::DifferingPixels(SavePbm(Print(drawing), "out.pbm"), "expected.pbm"), 0);

        // Strokes of even width lie off their centre line, so ink may stray by two pixels.
        drawing = VectorFigure();
        Turn(drawing, degrees, mirror);
        const auto sheet = Print(drawing);
        SavePbm(sheet, "out.pbm");
        EXPECT_GT(InkOf(sheet).size(), 2000U);
        EXPECT_EQ(
            test::Shell(fmt::format("convert vector.pbm {} -morphology Erode Square:2 out.pbm "
                                    "-compose MinusSrc -composite -format %[fx:maxima] info:",
                                    turn)),
            "0");
    }
}

TEST(Page, IsTheSameInAnyBandsOnAnyThreads)
{
    records::LABEL_INFO outlined = records::DefaultTextSheet();
    outlined.Text = "Og";
    outlined.Outline = true;
    outlined.TextAngle = 300;
    const Image drawings[] = {DrawingOfFile(MakeFigureTiff()), VectorFigure(),
                              DrawingOfFile(test::WriteScratch("note.txt", "Ag\n&")),
                              Opened(LabelFile(outlined))};
    for (const Image& original : drawings) {
        for (int variant = 0; variant < 8; ++variant) {
            SCOPED_TRACE(fmt::format("format {}, turn {}", int(original.FileFormat), variant));
            Image drawing = original;
            Turn(drawing, variant % 4 * 90, variant >= 4);
            drawing.RenderScale = variant % 3 == 0 ? 0.37 : 1.5;
            const auto whole = Print(drawing, {.rows = MaxCoordinate});
            EXPECT_FALSE(InkBounds(whole).Empty());
            EXPECT_TRUE(SameBits(whole, Print(drawing, {.rows = 40, .threads = 1})));
            EXPECT_TRUE(SameBits(whole, Print(drawing, {.rows = 7, .threads = 4})));
        }
    }
}

TEST(Page, AlignsScalesAndFits)
{
    const struct {
        Alignment alignment;
        int degrees;
        double scale;
        Rect expected;
    } cases[] = {
        {Alignment::TopLeft, 0, 1, {0, 0, 200, 100}},
        {Alignment::BottomRight, 0, 2, {200, 200, 600, 400}},
        {Alignment::Top, 180, 1, {200, 0, 400, 100}},
        {Alignment::Left, 0, 0.5, {0, 175, 100, 225}},
        {Alignment::RightCentre, 0, 1, {250, 150, 450, 250}},
        {Alignment::Centre, 90, 1, {250, 100, 350, 300}},
        {Alignment::TopLeft, 270, 1, {500, 0, 600, 200}},
        {Alignment::Centre, 90, 0.001, {224, 48, 376, 352}},
    };
    for (const bool vector : {false, true}) {
        for (const auto& each : cases) {
            SCOPED_TRACE(fmt::format("vector {}, case {}", vector, &each - cases));
            Image slab = Slab(vector);
            slab.Alignment = each.alignment;
            slab.SetRotation(each.degrees);
            slab.Scale = each.scale;
            ExpectInkIn(slab, each.expected, 2);
        }
    }
}

TEST(Placement, EveryVerticallyCentredAlignmentCentresTheExtents)
{
    // Extents that do not begin at 0: codes 1, 2, 16 and 32 all put the middle of the extents in
    // the middle of the paper's height.
    for (const auto format : {records::FileFormat::TiffIntel, records::FileFormat::VectorCode}) {
        Image drawing;
        drawing.FileFormat = format;
        drawing.PaperWidth = 600;
        drawing.PaperHeight = 400;
        drawing.Scale = 1;
        drawing.Width = 200;
        drawing.Height = 100;
        drawing.ExtentLeft = 0;
        drawing.ExtentTop = 30;
        drawing.ExtentRight = 200;
        drawing.ExtentBottom = 130;
        const bool vector = format == records::FileFormat::VectorCode;
        // A raster's rows run down from its offset, a plot's y axis up from it.
        const int centred = vector ? 30 - 150 : 150 - 30;
        for (const Alignment alignment :
             {Alignment::Centre, Alignment::RightCentre, Alignment::Left, Alignment::Right}) {
            drawing.Alignment = alignment;
            EXPECT_EQ(AlignDrawing(drawing, {}).y, centred)
                << "format " << int(format) << ", alignment " << int(alignment);
        }
    }
}

TEST(Page, ATurnedOrMirroredRasterLiesByItsExtentsOrKeepsItsInkOnThePaper)
{
    // The slab's extents are its size moved by (20, 30), on paper of 600 by 400, or 400 by 600
    // when turned by 90 degrees. The rows marked "kept" are those where the move by the extents
    // would put the ink off the paper on that axis, so the raster keeps its distance from its
    // extents instead; those marked "off" are those where that would too, so the move stands.
    const struct {
        Alignment alignment;
        int degrees;
        bool mirror;
        Point ink; ///< The upper left corner; the ink is 200 by 100, or 100 by 200 turned.
    } cases[] = {
        {Alignment::Centre, 0, false, {180, 120}},
        {Alignment::Centre, 0, true, {200, 120}},
        {Alignment::Left, 0, true, {0, 120}},
        {Alignment::Right, 0, true, {400, 120}},
        {Alignment::Bottom, 0, true, {200, 270}},
        {Alignment::Centre, 180, false, {160, 90}},
        {Alignment::Centre, 180, true, {180, 90}},
        {Alignment::Top, 180, false, {160, 30}},    // y kept
        {Alignment::Left, 180, false, {20, 90}},    // x kept
        {Alignment::TopLeft, 180, false, {20, 30}}, // both kept
        {Alignment::Bottom, 180, false, {160, 240}},
        {Alignment::Right, 180, false, {360, 90}},
        {Alignment::BottomRight, 180, true, {380, 240}},
        {Alignment::Centre, 90, false, {150, 180}},
        {Alignment::Centre, 90, true, {150, 200}},
        {Alignment::Centre, 270, false, {180, 160}},
        {Alignment::Centre, 270, true, {180, 180}},
        {Alignment::Top, 90, false, {300, 180}},
        {Alignment::Bottom, 90, false, {0, 180}},
        {Alignment::Bottom, 270, false, {30, 160}},
        {Alignment::Left, 90, false, {150, 20}}, // y kept
        {Alignment::Left, 270, true, {180, 20}}, // y kept
        {Alignment::TopLeft, 90, true, {300, 0}},
        {Alignment::Right, 90, false, {150, 400}},
        {Alignment::Right, 90, true, {150, 380}}, // y kept
        {Alignment::Right, 270, false, {180, 380}},
        {Alignment::Right, 270, true, {180, 400}},
        {Alignment::BottomRight, 90, true, {0, 380}}, // y kept
        {Alignment::Left, 0, false, {-20, 120}},      // x off
        {Alignment::Left, 180, true, {-20, 90}},      // x off
        {Alignment::Left, 270, false, {180, -40}},    // y off
        {Alignment::Top, 270, false, {330, 160}},     // x off
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(fmt::format("alignment {}, turn {}, mirror {}", int(each.alignment),
                                 each.degrees, each.mirror));
        Image slab = Slab(false);
        slab.Alignment = each.alignment;
        slab.Scale = 1;
        slab.ExtentLeft = 20;
        slab.ExtentTop = 30;
        slab.ExtentRight = 220;
        slab.ExtentBottom = 130;
        Turn(slab, each.degrees, each.mirror);
        const Point size = slab.Rotate90 ? Point{100, 200} : Point{200, 100};
        ExpectInkIn(slab,
                    {std::max(each.ink.x, 0), std::max(each.ink.y, 0),
                     std::min(each.ink.x + size.x, slab.PaperWidth),
                     std::min(each.ink.y + size.y, slab.PaperHeight)},
                    0);
    }
}

TEST(Page, APlotOverlaidOnAScanLiesOnTheScan)
{
    // A blank scan of 200 by 100 dots; the plot inks the lower left quarter of it.
    test::Shell("test -f blank.tif || convert -size 200x100 xc:white -monochrome "
                "-units PixelsPerInch -density 400 -compress Group4 blank.tif");
    const struct {
        Alignment alignment;
        int plotDpi;
        Rect expected;
    } cases[] = {
        {Alignment::Centre, 400, {200, 200, 300, 250}},
        {Alignment::BottomRight, 400, {400, 350, 500, 400}},
        {Alignment::TopLeft, 200, {0, 50, 100, 100}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(fmt::format("case {}", &each - cases));
        Image scan = DrawingOfFile(test::Scratch("blank.tif"));
        scan.PaperWidth = 600;
        scan.PaperHeight = 400;
        scan.Alignment = each.alignment;
        scan.Scale = 1;

        const int side = each.plotDpi / 4;
        imaging::Encoder code(each.plotDpi, "overlay.plt", 0);
        code.Polygon(std::vector<imaging::JuvVertex>{
            {{0, 0}, true}, {{side, 0}}, {{side, side / 2}}, {{0, side / 2}}});
        Image& plot = scan.AddMember(std::make_unique<Image>(Opened(code.Finish())));
        plot.Alignment = Alignment::TopLeft;
        ExpectInkIn(scan, each.expected, 2);
    }
}

TEST(Page, RotateDrawingKeepsTheDrawingOnItsSpotOfThePaper)
{
    for (const bool vector : {false, true}) {
        Image slab = Slab(vector);
        slab.Alignment = Alignment::None;
        slab.XOffset = 30;
        slab.YOffset = vector ? -90 : 20;
        const records::StoredImage before = slab.Stored();
        const Rect upright = InkBounds(Print(slab));

        slab.SetRotation(270);
        RotateDrawing(slab);
        ExpectInkIn(slab, {400 - upright.bottom, upright.left, 400 - upright.top, upright.right});

        if (vector) {
            slab.SetRotation(0);
            RotateDrawing(slab);
            EXPECT_EQ(slab.Stored(), before);
        }
    }
}

TEST(Page, HonoursMarginBorderWindowAndWhiteOut)
{
    Image slab = Slab(false);
    slab.Alignment = Alignment::TopLeft;
    slab.PaperMarginFlag = slab.BorderRemoval = true;
    slab.PaperMargin = 50;
    slab.BorderSize = 10;
    ExpectInkIn(slab, {60, 10, 240, 90}, 0);

    slab.WindowFlag = true;
    slab.WindowRight = 100;
    slab.WindowBottom = 100;
    ExpectInkIn(slab, {60, 10, 150, 90}, 0);

    slab.WindowFlag = false;
    slab.WhiteOutFlag = true;
    ExpectInkIn(slab, {150, 10, 240, 90}, 0);
}

TEST(Page, StampsALabelWithTheValuesOfItsDrawing)
{
    records::LABEL_INFO label = records::DefaultTextSheet();
    label.OwnSettings = true;
    label.Position = 4;
    const auto stamped = [&](const std::string& text, bool visible = true) {
        label.Text = text;
        Image drawing = VectorFigure();
        drawing.PaperWidth = 2000;
        drawing.PaperHeight = 800;
        drawing.SheetNumber = 12;
        drawing.AddMember(std::make_unique<Image>(Opened(LabelFile(label)))).Visible = visible;
        return Print(drawing);
    };
    const auto sheet = stamped("$FILE $PAGE");
    EXPECT_TRUE(SameBits(sheet, stamped("figure.plt Page 12")));
    EXPECT_GT(InkBounds(sheet).Width(), 600);
    EXPECT_LE(InkBounds(stamped("$FILE $PAGE", false)).Width(), 200);
}

TEST(Page, ALargeOrSlantedStampStaysWholeOnThePaper)
{
    records::LABEL_INFO label = records::DefaultTextSheet();
    label.Text = "VOID COPY";
    label.OwnSettings = true;
    for (const auto& [angle, size] : {std::pair{900, 160}, {450, 160}, {1800, 160}, {0, 1600}}) {
        label.TextAngle = angle;
        label.Size = size;
        std::optional<std::size_t> ink;
        for (label.Position = 0; label.Position < 9; ++label.Position) {
            Image stamp = Opened(LabelFile(label));
            stamp.PaperWidth = stamp.PaperHeight = 1200;
            stamp.Alignment = records::AlignmentOfPosition(label.Position);
            stamp.SetRotation(label.Position % 4 * 90);
            const std::size_t shown = InkOf(Print(stamp)).size();
            ink = ink.value_or(shown);
            EXPECT_GT(shown, 5000U);
            EXPECT_EQ(shown, *ink) << angle << " at " << label.Position;
        }
    }
}

TEST(Page, VectorCodeIsWholeAgainOnceItsWindowIsGone)
{
    Image drawing = VectorFigure();
    const auto whole = Print(drawing);
    drawing.WindowFlag = true;
    drawing.WindowRight = drawing.WindowBottom = 130;
    FixExtents(drawing, true);
    EXPECT_FALSE(SameBits(Print(drawing), whole));
    drawing.WindowFlag = false;
    EXPECT_TRUE(SameBits(Print(drawing), whole));
}

TEST(Page, TextsAndLabelsTurnWithinTheirPlace)
{
    records::LABEL_INFO label = records::DefaultTextSheet();
    label.Text = "Fq";
    for (const Image& upright :
         {DrawingOfFile(test::WriteScratch("note.txt", "Fq")), Opened(LabelFile(label))}) {
        SavePbm(Print(upright), "upright.pbm");
        for (int variant = 1; variant < 8; ++variant) {
            Image drawing = upright;
            Turn(drawing, variant % 4 * 90, variant >= 4);
            const std::string turn = MagickTurn(drawing.Rotation(), drawing.Mirror);
            test::Shell(fmt::format("convert upright.pbm {} expected.pbm", turn));
            EXPECT_EQ(test::DifferingPixels(SavePbm(Print(drawing), "out.pbm"), "expected.pbm"), 0)
                << turn;
        }
    }
}

TEST(Page, ALabelsOwnPatternIsOpaqueUnlessItIsTransparent)
{
    records::LABEL_INFO label = records::DefaultTextSheet();
    label.Text = "M";
    label.OwnSettings = true;
    label.Position = 4;
    label.Pattern = 16; // no ink at all
    for (const bool transparent : {false, true}) {
        label.Transparent = transparent;
        Image slab = Slab(false);
        slab.Scale = 4;
        slab.AddMember(std::make_unique<Image>(Opened(LabelFile(label))));
        EXPECT_EQ(InkOf(Print(slab)).size() == 600 * 400, transparent);
    }
}

TEST(Page, ADamagedDrawingIsAFailureNotABlankSheet)
{
    MakeFigureTiff();
    test::Shell("convert figure.pbm cals:whole.cal && head -c 2150 whole.cal > cut.cal");
    for (const int threads : {1, 3}) {
        try {
            Print(DrawingOfFile(test::Scratch("cut.cal")), {.rows = 16, .threads = threads});
            ADD_FAILURE() << "it was printed";
        } catch (const platform::FormatError& failure) {
            EXPECT_EQ(failure.Number(), 60078U);
        }
    }

    std::vector<std::uint8_t> code = *VectorFigure().Buffer;
    code.resize(imaging::JuvHeader::StoredSize + 6);
    EXPECT_THROW(Print(Opened(code)), platform::FormatError);
}

TEST(Page, StopsWhenTheOperatorSaysSo)
{
    std::vector<std::uint64_t> reports;
    platform::CallbackProgress progress([&](const platform::ProgressState& state) {
        reports.push_back(state.itemDone);
        return reports.size() < 2;
    });
    EXPECT_THROW(Print(VectorFigure(), {.rows = 5, .threads = 3, .progress = &progress}),
                 platform::Cancelled);
    EXPECT_EQ(reports, (std::vector<std::uint64_t>{5, 10}));
}

} // namespace
} // namespace graphics
