// The description of a record's pixels: a bitmap header and its colour table.
#pragma once

#include <array>
#include <cstdint>

namespace imagekit {

struct BitmapHeader {
    std::uint32_t size = sizeof(BitmapHeader);
    std::int32_t width = 0;
    std::int32_t height = 0; ///< Negative when the top row comes first.
    std::uint16_t planes = 1;
    std::uint16_t bitsPerPixel = 0;
    std::uint32_t compression = 0;
    std::uint32_t imageSize = 0;
    std::int32_t horzPixelsPerMetre = 500;
    std::int32_t vertPixelsPerMetre = 500;
    std::uint32_t coloursUsed = 0;
    std::uint32_t coloursImportant = 0;
};
static_assert(sizeof(BitmapHeader) == 40);

struct BitmapColour {
    std::uint8_t blue = 0;
    std::uint8_t green = 0;
    std::uint8_t red = 0;
    std::uint8_t reserved = 0;

    bool operator==(const BitmapColour&) const = default;
};

struct BitmapInfo {
    BitmapHeader header;
    std::array<BitmapColour, 256> colours;
};

} // namespace imagekit
