#include "rzm/pictures/png_codec.h"
#include "rzm/pictures/thumbnail.h"

#include "support/folders.h"
#include "support/shell.h"

#include <gtest/gtest.h>

namespace rzm {
namespace {

/// A 4-bit picture with every pixel at `level`.
CThumbnail Flat(int width, int height, int level)
{
    CThumbnail picture(width, height, height, width, 4);
    const std::vector<std::uint8_t> raster(std::size_t(width) * height, std::uint8_t(level));
    picture.Copy8BitBitmap({raster, width, height, std::size_t(width)});
    return picture;
}

TEST(Thumbnail, IsAsWideAsTheSourceAllowsUpToTheLargestWidth)
{
    EXPECT_EQ(CThumbnail(1000, 500, 100, 175, 4).Width(), 175);
    EXPECT_EQ(CThumbnail(1000, 500, 100, 175, 4).Height(), 100);
    EXPECT_EQ(CThumbnail(657, 438, 438, 657, 4).Width(), 657);
    EXPECT_FALSE(CThumbnail(0, 500, 100, 175, 4).HasBitmap());
    EXPECT_FALSE(CThumbnail(100, 500, 100, 175, 2).HasBitmap());
}

TEST(Thumbnail, ScalesByAveragingAndKeepsBlackFromBecomingLevelZero)
{
    CThumbnail black = Flat(40, 20, 0);
    ASSERT_TRUE(black.ScaleThumbnail(10, 5, 175));
    EXPECT_EQ(black.Width(), 10);
    EXPECT_EQ(black.Bitmap().Index(3, 2), 1);

    CThumbnail halves(8, 2, 2, 8, 4);
    const std::vector<std::uint8_t> raster = {0, 14, 0, 14, 0, 14, 0, 14,
                                              0, 14, 0, 14, 0, 14, 0, 14};
    halves.Copy8BitBitmap({raster, 8, 2, 8});
    ASSERT_TRUE(halves.ScaleThumbnail(4, 1, 175));
    EXPECT_EQ(halves.Bitmap().Index(0, 0), 7);

    CThumbnail none(0, 0, 0, 0, 4);
    EXPECT_FALSE(none.ScaleThumbnail(10, 10, 175));
}

TEST(Thumbnail, KeepsTheRightPartOfAWidePictureAndTearsItsEdge)
{
    // The left half is black, the right half paper.
    CThumbnail picture(400, 100, 100, 400, 4);
    std::vector<std::uint8_t> raster(400 * 100, 15);
    for (int y = 0; y < 100; ++y)
        std::fill_n(raster.begin() + y * 400, 200, 0);
    picture.Copy8BitBitmap({raster, 400, 100, 400});
    ASSERT_TRUE(picture.ScaleThumbnail(200, 50, 50));
    ASSERT_EQ(picture.Width(), 50);
    EXPECT_EQ(picture.Bitmap().Index(30, 10), 15) << "only the right part is left";
    for (int y : {0, 4, 8}) {
        const int depth = y % 8 == 4 ? 8 : 4;
        EXPECT_EQ(picture.Bitmap().Index(depth - 1, y), CThumbnail::TearIndex) << y;
        EXPECT_EQ(picture.Bitmap().Index(depth, y), CThumbnail::TearEdgeIndex) << y;
    }
}

TEST(Thumbnail, ReducesOneBitBandsToGreys)
{
    // 64 x 32 source, reduced to 16 x 8: the left half is ink, the right half paper.
    CThumbnail picture(64, 32, 8, 16, 8);
    records::BandBitmap band(64, 16);
    for (int y = 0; y < 16; ++y)
        std::fill_n(band.Head().Row(y), 4, 0x00);
    picture.AddToThumbnail(band.Head());
    picture.AddToThumbnail(band.Head());
    picture.FinishThumbnail();
    EXPECT_EQ(picture.Bitmap().Index(2, 7), 0);
    EXPECT_GT(picture.Bitmap().Index(12, 7), 250);
}

TEST(ClosestColour, PrefersExactMatchesAndTheLowerIndex)
{
    const std::vector<PaletteEntry> palette = {{0, 0, 10}, {0, 0, 30}, {0, 0, 10}, {0, 0, 20}};
    EXPECT_EQ(GetClosestColor(palette, 10, 0, 0), 0);
    EXPECT_EQ(GetClosestColor(palette, 25, 0, 0), 1) << "tie between 1 and 3";
    EXPECT_EQ(GetClosestColor(palette, 21, 0, 0), 3);
}

TEST(PicturePng, FramesThumbnailsAndPassesAnIndependentCheck)
{
    CThumbnail picture = Flat(175, 100, 7);
    const auto png = EncodePng(picture.Bitmap(), {.frameWidth = 2});
    ASSERT_TRUE(png);
    const auto path = test::WriteScratch("framed.png", std::string(png->begin(), png->end()));
    EXPECT_NE(test::Shell("pngcheck -v framed.png").find("179 x 104 image, 4-bit palette"),
              std::string::npos);
    EXPECT_EQ(FramedFileSize(picture.Bitmap(), 2), 54 + 16 * 4 + 92U * 104);

    // The outline is black (level 0), the shadow too, and the corner beside it paper.
    const DecodedPng decoded = DecodePng(*png);
    ASSERT_FALSE(decoded.error);
    test::WriteScratch("framed.bmp",
                       std::string(decoded.fileImage.begin(), decoded.fileImage.end()));
    const auto pixel = [](int x, int y) {
        return test::Shell(
            fmt::format("convert framed.bmp -format '%[pixel:p{{{},{}}}]' info:", x, y));
    };
    EXPECT_EQ(pixel(0, 0), "srgb(0,0,0)");
    EXPECT_EQ(pixel(178, 103), "srgb(0,0,0)");
    EXPECT_EQ(pixel(178, 0), pixel(177, 1)) << "paper beside the shadow's start";
    EXPECT_EQ(pixel(1, 1), "srgb(112,112,112)");
}

TEST(PicturePng, MakesOnePaletteEntryTransparentForStamps)
{
    CThumbnail stamp = Flat(20, 10, 15);
    stamp.SetRedPalette();
    EXPECT_EQ(stamp.Bitmap().palette[3], (PaletteEntry{24, 36, 255, 0}));
    const auto png = EncodePng(stamp.Bitmap(), {.transparentIndex = 15});
    ASSERT_TRUE(png);
    test::WriteScratch("stamp.png", std::string(png->begin(), png->end()));
    const std::string check = test::Shell("pngcheck -v stamp.png");
    EXPECT_NE(check.find("tRNS"), std::string::npos) << check;
    EXPECT_NE(check.find("16 transparency entries"), std::string::npos) << check;
    EXPECT_EQ(test::Shell("convert stamp.png -format '%[fx:p{0,0}.a]' info:"), "0");
}

TEST(PicturePng, SavesThePictureAsAFile)
{
    const CThumbnail picture = Flat(30, 20, 3);
    const std::string path = test::Scratch("saved.png").string();
    EXPECT_GT(picture.SaveThumbnailToFile(path), 0U);
    EXPECT_EQ(test::Shell("identify -format '%w %h' saved.png"), "30 20");
    EXPECT_EQ(picture.SaveThumbnailToFile(test::Scratch("no/such/folder/x.png").string()), 0U);
}

} // namespace
} // namespace rzm
