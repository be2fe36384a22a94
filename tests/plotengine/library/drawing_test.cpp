#include "../../graphics/drawing/samples.h"
#include "plotengine/drawing_exports.h"
#include "plotengine/print/engine_renderer.h"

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

TEST(EngineDrawing, PlacesADrawingInItsBandRecord)
{
    Image drawing = graphics::VectorFigure();
    CalculateRotationAndOffsetsBeforePrinting(&drawing, 1, 1, 30, 5, 10, 0);
    const auto transform = EngineRenderer::SetJUVDefaults(*drawing.RasterContext, drawing);
    EXPECT_EQ(transform.ConvertCoords(drawing.ExtentLeft, drawing.ExtentBottom),
              (graphics::Point{20, 5}));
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
