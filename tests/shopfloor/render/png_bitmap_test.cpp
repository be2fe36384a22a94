#include "shopfloor/render/png_bitmap.h"

#include "support/folders.h"
#include "support/shell.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

namespace shopfloor::render {
namespace {

platform::Bytes MakePng(const std::string& convertArguments)
{
    test::Shell("convert " + convertArguments + " made.png");
    const std::string bytes = test::Slurp(test::Scratch("made.png"));
    return {bytes.begin(), bytes.end()};
}

struct BitmapFields {
    std::uint32_t fileSize;
    std::uint32_t pixelOffset;
    std::int32_t width;
    std::int32_t height;
    int bits;
    std::uint32_t imageSize;
    std::int32_t resolution;
    std::uint32_t coloursUsed;
};

BitmapFields FieldsOf(const platform::Bytes& bitmap)
{
    platform::ByteReader reader(bitmap, 2);
    BitmapFields fields{};
    fields.fileSize = reader.U32();
    reader.Skip(4);
    fields.pixelOffset = reader.U32();
    reader.Skip(4);
    fields.width = reader.I32();
    fields.height = reader.I32();
    reader.Skip(2);
    fields.bits = reader.U16();
    reader.Skip(4);
    fields.imageSize = reader.U32();
    fields.resolution = reader.I32();
    reader.Skip(4);
    fields.coloursUsed = reader.U32();
    return fields;
}

/// The grey of palette entry `i`.
int PaletteGrey(const platform::Bytes& bitmap, int i)
{
    return bitmap[54 + 4 * i];
}

TEST(PngBitmap, SpreadsGreyPalettesFromBlackToWhiteAtEveryDepth)
{
    struct Depth {
        int pngDepth;
        int bits;
        int entries;
    };
    for (const Depth depth : {Depth{1, 1, 2}, Depth{2, 2, 4}, Depth{4, 4, 16}, Depth{16, 8, 256}}) {
        const auto bitmap = LoadPngAsBitmap(MakePng(
            fmt::format("-size 7x3 gradient:black-white -depth {} -define png:color-type=0 -define "
                        "png:bit-depth={}",
                        depth.pngDepth, depth.pngDepth)));
        ASSERT_TRUE(bitmap) << depth.pngDepth;
        const BitmapFields fields = FieldsOf(*bitmap);
        EXPECT_EQ(fields.bits, depth.bits) << depth.pngDepth;
        EXPECT_EQ(fields.coloursUsed, depth.entries == 256 ? 0U : unsigned(depth.entries));
        EXPECT_EQ(fields.pixelOffset, 54U + 4 * depth.entries);
        EXPECT_EQ(PaletteGrey(*bitmap, 0), 0);
        EXPECT_EQ(PaletteGrey(*bitmap, depth.entries - 1), 255) << depth.pngDepth;
        EXPECT_EQ(fields.resolution, 500);
    }
}

TEST(PngBitmap, WritesPalettesAndPaddedRowsBottomUp)
{
    // A 256-colour palette image: 1024 palette bytes, colours used 0.
    const auto palette = LoadPngAsBitmap(
        MakePng("-size 256x1 gradient:red-blue -define png:color-type=3 -colors 256"));
    ASSERT_TRUE(palette);
    EXPECT_EQ(FieldsOf(*palette).bits, 8);

    // One pixel wide, 24 bits: each row padded from 3 to 4 bytes, the last PNG row first.
    const auto narrow = LoadPngAsBitmap(MakePng("-size 1x2 xc:red -fill blue -draw 'point 0,1' "
                                                "-define png:color-type=2"));
    ASSERT_TRUE(narrow);
    const BitmapFields fields = FieldsOf(*narrow);
    EXPECT_EQ(fields.bits, 24);
    EXPECT_EQ(fields.imageSize, 8U);
    EXPECT_EQ(fields.fileSize, 54U + 8);
    const platform::Bytes rows(narrow->begin() + 54, narrow->end());
    EXPECT_EQ(rows, (platform::Bytes{255, 0, 0, 0, 0, 0, 255, 0})) << "blue, then red";

    test::WriteScratch("narrow.bmp", std::string(narrow->begin(), narrow->end()));
    EXPECT_EQ(test::Shell("identify -format '%w %h' narrow.bmp"), "1 2");
}

TEST(PngBitmap, LaysTransparencyOverTheGivenBackground)
{
    const platform::Bytes png = MakePng("-size 2x1 xc:none -define png:color-type=6");
    const auto plain = LoadPngAsBitmap(png);
    ASSERT_TRUE(plain);
    EXPECT_EQ(FieldsOf(*plain).bits, 24) << "the alpha channel is dropped";
    const auto green = LoadPngAsBitmap(png, rzm::Rgb{0, 200, 0});
    ASSERT_TRUE(green);
    EXPECT_EQ((platform::Bytes(green->begin() + 54, green->begin() + 57)),
              (platform::Bytes{0, 200, 0}));
}

TEST(PngBitmap, ScalesToATargetSize)
{
    const auto bitmap =
        LoadPngAsBitmap(MakePng("-size 40x20 xc:white -define png:color-type=2"), std::nullopt, 16);
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(FieldsOf(*bitmap).width, 16);
    EXPECT_EQ(FieldsOf(*bitmap).height, 16);
    test::WriteScratch("scaled.bmp", std::string(bitmap->begin(), bitmap->end()));
    EXPECT_EQ(test::Shell("identify -format '%w %h %[fx:mean]' scaled.bmp"), "16 16 1");
}

TEST(PngBitmap, ReportsWhatIsNoPngAndABlockTooSmall)
{
    const platform::Bytes png = MakePng("-size 4x4 xc:gray");
    EXPECT_EQ(DecodePngToBitmap(platform::AsBytes(std::string_view("not a picture"))).length,
              PngBitmap::NotPng);
    platform::Bytes damaged = png;
    damaged.resize(damaged.size() / 2);
    EXPECT_EQ(DecodePngToBitmap(damaged).length, PngBitmap::NotPng);

    const int length = DecodePngToBitmap(png).length;
    platform::Bytes block(length - 1);
    EXPECT_EQ(DecodePngToBitmap(png, {}, block).length, PngBitmap::TooSmall);
    block.resize(length);
    EXPECT_EQ(DecodePngToBitmap(png, {}, block).length, length);
    EXPECT_TRUE(IsBitmapFileHeader(block));

    // Given a way to allocate, the decoder asks once, for the file's length, and writes there.
    std::vector<std::size_t> asked;
    platform::Bytes allocated;
    const PngBitmap written = rzm::DecodePngToBitmapIn(png, [&](std::size_t wanted) {
        asked.push_back(wanted);
        allocated.assign(wanted, 0);
        return platform::ByteSpan(allocated);
    });
    EXPECT_EQ(written.length, length);
    EXPECT_TRUE(written.bitmap.empty());
    EXPECT_EQ(asked, std::vector<std::size_t>{std::size_t(length)});
    EXPECT_EQ(allocated, block);
    EXPECT_EQ(
        rzm::DecodePngToBitmapIn(png, [](std::size_t) { return platform::ByteSpan(); }).length,
        PngBitmap::TooSmall); // no memory
    EXPECT_FALSE(IsBitmapFileHeader(platform::AsBytes(std::string_view("MB"))));
}

} // namespace
} // namespace shopfloor::render
