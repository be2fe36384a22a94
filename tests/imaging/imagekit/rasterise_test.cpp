#include "imaging/imagekit/imagekit.h"
#include "imaging/imagekit/rasterise.h"

#include <gtest/gtest.h>

namespace {

using namespace imagekit;
using namespace imagekit::rasterise_result;
using records::FileFormat;

constexpr int Drawn = 99;

class Rasterising : public testing::Test, Rasteriser {
protected:
    Rasterising()
    {
        Image_SetRasterFileFormat(&image, FileFormat::TiffIntel);
        Image_SetRasterWidth(&image, 101);
        Image_SetRasterHeight(&image, -50);
    }

    int Run(PixelType type, platform::ByteSpan buffer = {})
    {
        return Rasterise(image, this, buffer, type);
    }

    ImageNode image{Properties(Defaults())};
    const BitmapInfo& bitmap = *Image_GetRasterBitmapInfo(&image);
    platform::ByteSpan given;

private:
    int Draw(ImageNode&, platform::ByteSpan pixels, PixelType) override
    {
        given = pixels;
        return Drawn;
    }
};

TEST_F(Rasterising, RefusesWhatItCannotDraw)
{
    EXPECT_EQ(Image_Rasterize(nullptr, nullptr, 0, 0), NullHandle);
    EXPECT_EQ(Image_Rasterize(&image, nullptr, 0, 0), NoRasteriser);
    EXPECT_EQ(Run(PixelType{6}), UnknownType);
    Image_SetRasterWidth(&image, 0x7FFFFFFF);
    EXPECT_EQ(Run(PixelType::TrueColourA), BufferTooSmall);
    Image_SetRasterHeight(&image, 0);
    EXPECT_EQ(Run(PixelType::Grey16), EmptyBitmap);
    Image_SetRasterFileFormat(&image, FileFormat::VectorCode);
    EXPECT_EQ(Run(PixelType::Grey16), NoRasteriser);
    Image_SetRasterFileFormat(&image, FileFormat::PostScript);
    EXPECT_EQ(Run(PixelType::Grey16), UnsupportedFormat);
}

TEST_F(Rasterising, PreparesTheBitmapAndGrowsItsOwnPixels)
{
    ASSERT_EQ(Run(PixelType::BlackAndWhite), Drawn);
    EXPECT_EQ(bitmap.header.bitsPerPixel, 1);
    EXPECT_EQ(bitmap.header.imageSize, 800u);
    EXPECT_EQ(bitmap.colours[0], (BitmapColour{255, 255, 255}));

    ASSERT_EQ(Run(PixelType::Grey16), Drawn);
    EXPECT_EQ(given.size(), 52u * 50);
    for (const auto& [index, grey] : {std::pair{0, 0}, {1, 32}, {14, 240}, {15, 255}})
        EXPECT_EQ(bitmap.colours[index].green, grey);
}

TEST_F(Rasterising, NeverReplacesACallersBuffer)
{
    platform::Bytes buffer(900);
    EXPECT_EQ(Run(PixelType::BlackAndWhite, std::span(buffer).first(799)), BufferTooSmall);
    EXPECT_EQ(Run(PixelType::BlackAndWhite, buffer), Drawn);
    EXPECT_EQ(given.size(), 900u);

    ASSERT_TRUE(Image_SetRasterPixelBuffer(&image, buffer.data(), 900));
    EXPECT_EQ(Run(PixelType::BlackAndWhite), Drawn);
    EXPECT_EQ(given.data(), buffer.data());
    EXPECT_EQ(given.size(), 800u);
    EXPECT_EQ(Run(PixelType::Grey256), BufferTooSmall);
}

} // namespace
