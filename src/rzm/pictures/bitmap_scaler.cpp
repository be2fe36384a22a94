#include "rzm/pictures/bitmap_scaler.h"

#include "platform/error.h"

#include <cstring>

namespace rzm {
namespace {

constexpr std::size_t FileHeaderSize = 14;
constexpr std::size_t InfoHeaderSize = 40;

struct BitmapLayout {
    int width = 0;
    int height = 0; ///< Positive: rows bottom-up.
    int bits = 0;
    std::size_t pixelOffset = 0;
    std::size_t paletteBytes = 0;

    [[nodiscard]] std::size_t Stride() const { return (std::size_t(width) * bits + 31) / 32 * 4; }
};

std::optional<BitmapLayout> LayoutOf(platform::ByteView file)
{
    if (!IsBitmapFileHeader(file) || file.size() < FileHeaderSize + InfoHeaderSize)
        return std::nullopt;
    platform::ByteReader reader(file, 10);
    BitmapLayout layout;
    layout.pixelOffset = reader.U32();
    if (reader.U32() < InfoHeaderSize)
        return std::nullopt;
    layout.width = reader.I32();
    layout.height = reader.I32();
    reader.Skip(2);
    layout.bits = reader.U16();
    const std::uint32_t compression = reader.U32();
    const bool knownDepth = layout.bits == 1 || layout.bits == 2 || layout.bits == 4 ||
                            layout.bits == 8 || layout.bits == 16 || layout.bits == 24 ||
                            layout.bits == 32;
    constexpr int LargestSide = 1 << 24; // keeps every size below in 64 bits
    if (compression != 0 || layout.width <= 0 || layout.height <= 0 || !knownDepth ||
        layout.width > LargestSide || layout.height > LargestSide ||
        layout.pixelOffset < FileHeaderSize + InfoHeaderSize || layout.pixelOffset > file.size() ||
        file.size() - layout.pixelOffset < layout.Stride() * std::size_t(layout.height))
        return std::nullopt;
    layout.paletteBytes = layout.pixelOffset - FileHeaderSize - InfoHeaderSize;
    return layout;
}

/// Copies the pixel at `x` of one row into place `to` of another, at any depth.
void CopyPixel(const std::uint8_t* from, int x, std::uint8_t* into, int to, int bits)
{
    if (bits >= 8) {
        std::memcpy(into + std::size_t(to) * (bits / 8), from + std::size_t(x) * (bits / 8),
                    bits / 8);
        return;
    }
    const int perByte = 8 / bits;
    const int mask = (1 << bits) - 1;
    const int shiftFrom = (perByte - 1 - x % perByte) * bits;
    const int shiftTo = (perByte - 1 - to % perByte) * bits;
    const int value = (from[x / perByte] >> shiftFrom) & mask;
    std::uint8_t& target = into[to / perByte];
    target = static_cast<std::uint8_t>((target & ~(mask << shiftTo)) | value << shiftTo);
}

} // namespace

bool IsBitmapFileHeader(platform::ByteView bytes)
{
    return bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M';
}

std::optional<platform::Bytes> ScaleBitmapFile(platform::ByteView file, int width, int height)
{
    const auto layout = LayoutOf(file);
    if (!layout || width <= 0 || height <= 0)
        return std::nullopt;
    BitmapLayout scaled = *layout;
    scaled.width = width;
    scaled.height = height;
    const std::size_t imageSize = scaled.Stride() * std::size_t(height);

    platform::ByteWriter out;
    out.Put("BM").U32(static_cast<std::uint32_t>(layout->pixelOffset + imageSize)).U32(0);
    out.U32(static_cast<std::uint32_t>(layout->pixelOffset));
    platform::Bytes info(file.begin() + FileHeaderSize, file.begin() + layout->pixelOffset);
    platform::ByteWriter infoFields(std::move(info));
    infoFields.Seek(4).I32(width).I32(height).Seek(20).U32(static_cast<std::uint32_t>(imageSize));
    out.Put(infoFields.Release());

    platform::Bytes pixels(imageSize);
    const std::uint8_t* source = file.data() + layout->pixelOffset;
    for (int y = 0; y < height; ++y) {
        // Rows are bottom-up in both; the nearest source pixel is taken.
        const int fromRow = static_cast<int>(std::int64_t(y) * layout->height / height);
        const std::uint8_t* from = source + layout->Stride() * std::size_t(fromRow);
        std::uint8_t* into = pixels.data() + scaled.Stride() * std::size_t(y);
        for (int x = 0; x < width; ++x)
            CopyPixel(from, static_cast<int>(std::int64_t(x) * layout->width / width), into, x,
                      layout->bits);
    }
    out.Put(pixels);
    return out.Release();
}

} // namespace rzm
