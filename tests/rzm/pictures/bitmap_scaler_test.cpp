#include "rzm/pictures/bitmap_scaler.h"

#include <gtest/gtest.h>

namespace rzm {
namespace {

struct Head {
    int width = 2;
    int height = 2;
    std::uint16_t bits = 8;
    std::uint32_t compression = 0;
    std::size_t pixelBytes = 8; ///< Two rows of two pixels, each padded to 4 bytes.
};

platform::Bytes BitmapFile(const Head& head)
{
    platform::ByteWriter file;
    file.Put("BM").U32(static_cast<std::uint32_t>(54 + head.pixelBytes)).U32(0).U32(54);
    file.U32(40).I32(head.width).I32(head.height).U16(1).U16(head.bits).U32(head.compression);
    file.U32(0).U32(0).U32(0).U32(0).U32(0);
    for (std::size_t i = 0; i < head.pixelBytes; ++i)
        file.U8(static_cast<std::uint8_t>(i + 1));
    return file.Release();
}

TEST(BitmapScaler, TakesTheNearestPixels)
{
    const auto scaled = ScaleBitmapFile(BitmapFile({}), 4, 1);
    ASSERT_TRUE(scaled);
    ASSERT_EQ(scaled->size(), 54U + 4);
    EXPECT_EQ(platform::ByteReader(*scaled, 18).I32(), 4);
    EXPECT_EQ(platform::ByteReader(*scaled, 22).I32(), 1);
    // The bottom row, 1 2, each pixel twice.
    EXPECT_EQ(platform::Bytes(scaled->begin() + 54, scaled->end()), (platform::Bytes{1, 1, 2, 2}));
}

TEST(BitmapScaler, RefusesBitmapsThatItCannotRead)
{
    const std::vector<Head> damaged = {
        {.bits = 0},        {.bits = 3},  {.bits = 12},   {.bits = 40},
        {.compression = 1}, {.width = 0}, {.height = -2}, {.pixelBytes = 7},
    };
    for (const Head& head : damaged)
        EXPECT_FALSE(ScaleBitmapFile(BitmapFile(head), 3, 3))
            << head.bits << " bits, " << head.width << " x " << head.height;
}

} // namespace
} // namespace rzm
