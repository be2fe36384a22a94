#include "../../graphics/drawing/samples.h"
#include "graphics/rolls/band_file.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/station.h"
#include "plotengine/drawing_exports.h"
#include "plotengine/exports.h"
#include "plotengine/print/engine_renderer.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace plotengine {
namespace {

using graphics::InkBounds;
using records::BandBitmap;
using records::Image;

TEST(EngineDrawing, HasTheBitsOfTheMainProgramAndTheirGreys)
{
    Image drawing = graphics::VectorFigure();
    graphics::Turn(drawing, 90, true);
    const graphics::View view = graphics::PaperView(drawing);
    EngineRenderer engine({.DrawContents = true});

    const BandBitmap bitmap(view.width, view.height);
    engine.StartJUVBitmap(bitmap.Head(), drawing, view);
    EXPECT_TRUE(graphics::SameBits(bitmap, graphics::Print(drawing)));
    EXPECT_EQ(engine.GenerateGreyImage(drawing, view).codes,
              graphics::RenderGrey(drawing, view).codes);
}

TEST(EngineDrawing, RendersABandOfTheSheetOverWhatTheBandHolds)
{
    const Image drawing = graphics::VectorFigure();
    const graphics::View paper = graphics::PaperView(drawing);
    const BandBitmap whole = graphics::Print(drawing);
    ASSERT_FALSE(graphics::InkOf(whole).empty());
    const EngineRenderer engine({.DrawContents = true});

    // Bands of 37 rows, the last one short, put together give the sheet.
    constexpr int Rows = 37;
    BandBitmap banded(paper.width, paper.height);
    for (int first = 0; first < paper.height; first += Rows) {
        const records::BitmapHead band =
            banded.Head().Rows(first, std::min(Rows, paper.height - first));
        engine.RenderImage(drawing, band, first, paper.height);
    }
    EXPECT_TRUE(graphics::SameBits(banded, whole));

    // What a band holds already stays: the corner dot, which the drawing does not ink.
    ASSERT_FALSE(whole.Head().IsInk(0, 0));
    BandBitmap top(paper.width, Rows);
    top.Head().Row(0)[0] = 0x7F;
    engine.RenderImage(drawing, top.Head(), 0, paper.height);
    EXPECT_TRUE(top.Head().IsInk(0, 0));
    EXPECT_EQ(graphics::InkOf(top).size(),
              graphics::InkOf(whole, {0, 0, paper.width, Rows}).size() + 1);
}

TEST(EngineDrawing, PlacesADrawingInItsBandRecord)
{
    Image drawing = graphics::VectorFigure();
    CalculateRotationAndOffsetsBeforePrinting(&drawing, 1, 1, 30, 5, 10, 0);
    const auto transform = EngineRenderer::SetJUVDefaults(*drawing.RasterContext, drawing);
    EXPECT_EQ(transform.ConvertCoords(drawing.ExtentLeft, drawing.ExtentBottom),
              (graphics::Point{20, 5}));
}

TEST(EngineDrawing, AlignsARasterByItsExtentsForAHost)
{
    // A raster of 200 by 100 dots whose extents begin at (20, 30), on paper of 600 by 400, or 400
    // by 600 turned. Turned and aligned to the right edge, the raster itself lies at the paper's
    // lower edge; "kept" marks where that would put ink off the paper, so it keeps its distance
    // from its extents instead. Code 0 places it from the paper's corner, or from the slack turned.
    using records::Alignment;
    const struct {
        Alignment alignment;
        int degrees;
        bool mirror;
        graphics::Point offset;
    } cases[] = {
        {Alignment::Right, 90, false, {150, 400}},
        {Alignment::Right, 90, true, {150, 380}}, // y kept
        {Alignment::Right, 270, false, {180, 380}},
        {Alignment::Right, 270, true, {180, 400}},
        {Alignment::TopRight, 270, true, {330, 400}},
        {Alignment::Left, 90, true, {150, 0}},
        {Alignment::Left | Alignment::Right, 90, false, {150, 20}}, // left wins; y kept
        {Alignment::RightCentre | Alignment::Right, 90, false, {150, 230}},
        {Alignment::None, 90, false, {300, 400}},
        {Alignment::None, 270, false, {330, 380}},
        {Alignment::None, 0, false, {0, 0}},
        {Alignment::None, 0, true, {20, 0}},
        {Alignment::Right, 0, false, {380, 120}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(fmt::format("alignment {}, turn {}, mirror {}", int(each.alignment),
                                 each.degrees, each.mirror));
        Image drawing;
        drawing.FileFormat = records::FileFormat::TiffIntel;
        drawing.PaperWidth = 600;
        drawing.PaperHeight = 400;
        drawing.Scale = 1;
        drawing.Width = 200;
        drawing.Height = 100;
        drawing.ExtentLeft = 20;
        drawing.ExtentTop = 30;
        drawing.ExtentRight = 220;
        drawing.ExtentBottom = 130;
        drawing.Alignment = each.alignment;
        graphics::Turn(drawing, each.degrees, each.mirror);
        graphics::Point offset;
        (drawing.Rotate90 ? AlignDrawingRotated : AlignDrawing)(&drawing, 1, 1, &offset.x,
                                                                &offset.y);
        EXPECT_EQ(offset, each.offset);
    }
}

TEST(EngineDrawing, DrawsALabelWhereItMeasuresIt)
{
    Image drawing = graphics::VectorFigure();
    records::LABEL_INFO label = records::DefaultTextSheet();
    label.Text = "$FILE";
    const EngineRenderer engine({});
    const auto measured = engine.LabelDecode(nullptr, label, drawing);
    ASSERT_TRUE(measured);

    const BandBitmap bitmap(600, 300);
    const auto band = records::Group4Runs::For(bitmap.Head(), 600, 300);
    engine.LabelDecode(&band, label, drawing);
    EXPECT_GT(measured->Width(), 300) << "the keyword is expanded";
    EXPECT_NEAR(InkBounds(bitmap).right, measured->right, 2);
    EXPECT_NEAR(InkBounds(bitmap).top, measured->top, 1);
}

/// The page that the engine paints for a drawing: its dots that differ from the paper.
BandBitmap PaintedInk(const records::PRINTING_SET& settings, const Image& drawing, int width,
                      int length)
{
    QImage page(width, length, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    EngineRenderer(settings).RasterizeOneImage(painter, drawing, {width, length, 400, 400});
    painter.end();
    const QRgb paper = settings.Invert ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
    BandBitmap ink(width, length);
    for (int y = 0; y < length; ++y) {
        for (int x = 0; x < width; ++x) {
            if (page.pixel(x, y) != paper)
                ink.Head().Row(y)[x / 8] &= ~(0x80 >> x % 8);
        }
    }
    return ink;
}

/// The ink of `sheet`, moved by `offset`.
std::vector<graphics::PathPoint> Moved(const BandBitmap& sheet, graphics::Point offset)
{
    auto ink = graphics::InkOf(sheet);
    for (auto& dot : ink)
        dot.at = {dot.at.x + offset.x, dot.at.y + offset.y};
    return ink;
}

/// Gives the page options that the engine's bands are drawn with.
struct OpenRenderer : EngineRenderer {
    using EngineRenderer::EngineRenderer;
    using EngineRenderer::PageOptionsFor;
};

TEST(EngineDrawing, PaintsAWholeSheetAsItsBandsPrintIt)
{
    const Image drawing = graphics::VectorFigure();
    const graphics::View paper = graphics::PaperView(drawing);
    const records::PRINTING_SET settings{.FullScale = true, .DrawContents = true, .Invert = true};
    const BandBitmap printed =
        graphics::Print(drawing, {}, OpenRenderer(settings).PageOptionsFor(drawing, settings));
    ASSERT_FALSE(graphics::InkOf(printed).empty());

    // At full scale a page of the paper's size takes the paper's place, 4 dots in; an inverted page
    // is painted from the bands, the same dots.
    EXPECT_EQ(graphics::InkOf(PaintedInk(settings, drawing, paper.width, paper.height)),
              Moved(printed, {4, 4}));

    // A page twice the paper's size has it fitted, less 1/8 inch (50 dots) all round, and centred;
    // painted in colour, its lines are not as wide as those of the bands.
    const BandBitmap fitted =
        PaintedInk({.DrawContents = true}, drawing, 2 * paper.width, 2 * paper.height);
    const double scale = std::min((2 * paper.width - 100.0) / paper.width,
                                  (2 * paper.height - 100.0) / paper.height);
    const graphics::Rect ink = InkBounds(fitted);
    const graphics::Rect alone = InkBounds(printed);
    EXPECT_NEAR(ink.left, paper.width - paper.width * scale / 2 + alone.left * scale, 3);
    EXPECT_NEAR(ink.top, paper.height - paper.height * scale / 2 + alone.top * scale, 3);
    EXPECT_NEAR(ink.Width(), alone.Width() * scale, 5);
    EXPECT_NEAR(ink.Height(), alone.Height() * scale, 5);
}

TEST(EngineBandFiles, ABandComesBackFromItsFileWhichThenGoes)
{
    BandBitmap band(64, 3);
    band.Head().Row(1)[2] = 0x0F;
    band.Head().Row(2)[7] = 0x00;
    const std::string path = platform::JoinPath(platform::TempFolder(), "~BAND3.JUV");
    for (const bool words : {false, true}) {
        const auto write = words ? WriteBandToDisk2 : WriteBandToDisk;
        const auto read = words ? ReadBandFromDisk2 : ReadBandFromDisk;
        ASSERT_EQ(write(&band.Head(), nullptr, 3), 0);
        EXPECT_EQ(platform::ReadFile(path),
                  graphics::PackBand(band.Head(),
                                     words ? graphics::BandUnit::Word : graphics::BandUnit::Byte));

        BandBitmap room(64, 10);
        records::BitmapHead head = room.Head();
        ASSERT_EQ(read(&head, 3), 0);
        EXPECT_EQ(head.height, 3);
        EXPECT_TRUE(std::ranges::equal(head.Bytes(), band.Head().Bytes()));
        EXPECT_FALSE(platform::FileExists(path));
        EXPECT_EQ(read(&head, 3), 1) << "it is read only once";
    }

    // A file of rows of another width is damaged for this band, and stays for a look.
    ASSERT_EQ(WriteBandToDisk(&band.Head(), nullptr, 3), 0);
    BandBitmap narrow(32, 10);
    records::BitmapHead head = narrow.Head();
    EXPECT_EQ(ReadBandFromDisk(&head, 3), 2);
    EXPECT_TRUE(platform::FileExists(path));
}

TEST(EngineDrawing, ReducesABandInPlaceOnlyOnce)
{
    using Bytes = std::vector<std::uint8_t>;
    Bytes packed(16, 0xF1);
    Bytes wide = packed;
    for (int call = 0; call < 2; ++call) {
        Convert4x4(packed.data(), 4, 1);
        Convert4x4to8(wide.data(), 4, 1, 16);
        EXPECT_EQ(Bytes(packed.begin(), packed.begin() + 4), Bytes(4, 0xF4));
        EXPECT_EQ(Bytes(wide.begin(), wide.begin() + 4), (Bytes{31, 20, 31, 20}));
    }
}

} // namespace
} // namespace plotengine
