#include "graphics/drawing/painter/picture.h"

#include "../samples.h"
#include "graphics/drawing/painter/font_path.h"

#include <QPainter>
#include <gtest/gtest.h>

namespace graphics {
namespace {

constexpr QRgb WhitePixel = 0xFFFFFFFF;
constexpr QRgb BlackPixel = 0xFF000000;
constexpr QRgb RedPixel = 0xFFFF0000;

TEST(Picture, AgreesWithTheBandsInPositionAtEveryTurn)
{
    for (int variant = 0; variant < 8; ++variant) {
        records::Image drawing = VectorFigure();
        Turn(drawing, variant % 4 * 90, variant >= 4);
        const auto sheet = Print(drawing);
        const QImage picture = RenderPicture(drawing, PaperView(drawing));

        int coloured = 0;
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                if (picture.pixel(x, y) != RedPixel)
                    continue;
                ++coloured;
                ASSERT_FALSE(InkOf(sheet, Rect{x, y, x + 1, y + 1}.Grown(1)).empty()) << variant;
            }
        }
        EXPECT_GT(coloured, 1000);
    }
}

TEST(Picture, ShowsRastersInTheInkOfTheirPaperWithMembersOnTop)
{
    records::Image drawing = DrawingOfFile(MakeFigureTiff());
    drawing.AddMember(std::make_unique<records::Image>(VectorFigure()));
    for (const bool negative : {false, true}) {
        drawing.Negative = negative;
        const QImage picture = RenderPicture(drawing, {250, 150, {30, 10}});
        EXPECT_EQ(picture.pixel(190, 110), negative ? WhitePixel : BlackPixel);
        EXPECT_EQ(picture.pixel(5, 5), negative ? BlackPixel : WhitePixel);
        // The member's origin is the raster's lower left corner, its flag within the raster.
        EXPECT_EQ(picture.pixel(160, 30), RedPixel);
    }
}

TEST(Picture, BlitsFromTheSourcePosition)
{
    const GreyRaster grey{3, 2, {15, 15, 15, 15, 0, 15}};
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(RedPixel);
    {
        QPainter painter(&picture);
        BlitBandBitmap(painter, {2, 3, 2, 1}, grey, {1, 1});
    }
    EXPECT_EQ(picture.pixel(1, 3), RedPixel);
    EXPECT_EQ(picture.pixel(2, 3), BlackPixel);
    EXPECT_EQ(picture.pixel(3, 3), WhitePixel);
}

TEST(Picture, AGlyphIsFilledOrOutlinedAboveItsOrigin)
{
    constexpr int Side = 6 * SubPixels;
    const Glyph square{{{{0, 0}, true}, {{Side, 0}}, {{Side, Side}}, {{0, Side}}, {{0, 0}}}};
    for (const auto draw : {FillFontPath, DrawPath}) {
        QImage picture(12, 12, QImage::Format_RGB32);
        picture.fill(WhitePixel);
        {
            QPainter painter(&picture);
            draw(painter, {&square, {2, 9}});
        }
        EXPECT_EQ(picture.pixel(2, 3), BlackPixel);
        EXPECT_EQ(picture.pixel(2, 2), WhitePixel);
        EXPECT_EQ(picture.pixel(5, 6), draw == FillFontPath ? BlackPixel : WhitePixel);
    }
}

} // namespace
} // namespace graphics
