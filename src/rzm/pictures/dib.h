// A device-independent bitmap as the pictures of layered documents hold it: 4, 8 or 24 bits per
// pixel, a palette of blue-green-red entries, rows bottom-up and padded to 32 bits.
#pragma once

#include "platform/bytes.h"

#include <span>
#include <vector>

namespace rzm {

struct PaletteEntry {
    std::uint8_t blue = 0;
    std::uint8_t green = 0;
    std::uint8_t red = 0;
    std::uint8_t reserved = 0;

    bool operator==(const PaletteEntry&) const = default;
};

/// The entry nearest to a colour by the sum of squared differences. Ties keep the lower index; an
/// exact match ends the search.
[[nodiscard]] int GetClosestColor(std::span<const PaletteEntry> palette, int red, int green,
                                  int blue);

struct Dib {
    /// The pixels per metre of framed pictures and of decoded ones.
    static constexpr int PixelsPerMetre = 500;
    static constexpr std::size_t InfoHeaderSize = 40;
    static constexpr std::size_t FileHeaderSize = 14;

    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
    std::vector<PaletteEntry> palette;
    /// Bottom row first.
    platform::Bytes pixels;

    Dib() = default;
    Dib(int width, int height, int bitsPerPixel, std::vector<PaletteEntry> palette);

    [[nodiscard]] static std::size_t StrideFor(int width, int bitsPerPixel)
    {
        return (std::size_t(width) * bitsPerPixel + 31) / 32 * 4;
    }
    [[nodiscard]] std::size_t Stride() const { return StrideFor(width, bitsPerPixel); }
    [[nodiscard]] bool IsEmpty() const { return width <= 0 || height <= 0; }

    /// Row `y` counted from the top of the picture.
    [[nodiscard]] std::span<std::uint8_t> RowFromTop(int y)
    {
        return {pixels.data() + std::size_t(height - 1 - y) * Stride(), Stride()};
    }
    [[nodiscard]] std::span<const std::uint8_t> RowFromTop(int y) const
    {
        return {pixels.data() + std::size_t(height - 1 - y) * Stride(), Stride()};
    }

    /// The palette index, or for 24 bits the blue byte, of a pixel.
    [[nodiscard]] int Index(int x, int y) const;
    void SetIndex(int x, int y, int index);

    /// The index of the palette's darkest and lightest colours.
    [[nodiscard]] int Darkest() const { return GetClosestColor(palette, 0, 0, 0); }
    [[nodiscard]] int Lightest() const { return GetClosestColor(palette, 255, 255, 255); }

    /// The bitmap file image: file header, information header, palette and rows.
    [[nodiscard]] platform::Bytes FileImage(int pixelsPerMetre = 0) const;
    /// The bytes of the bitmap file image.
    [[nodiscard]] std::size_t FileImageSize() const
    {
        return FileHeaderSize + InfoHeaderSize + 4 * palette.size() + pixels.size();
    }
    /// Writes the bitmap file image into the first `FileImageSize()` bytes of `file`, which holds
    /// at least that many.
    void WriteFileImage(platform::ByteSpan file, int pixelsPerMetre = 0) const;
};

/// The picture in a one-pixel outline of its darkest colour, with a shadow of `frame` pixels
/// below and to the right, on its lightest colour: `frame` + 2 pixels wider and higher.
[[nodiscard]] Dib FramedCopy(const Dib& picture, int frame);

/// The bytes of the bitmap file image of `FramedCopy(picture, frame)`.
[[nodiscard]] std::size_t FramedFileSize(const Dib& picture, int frame);

} // namespace rzm
