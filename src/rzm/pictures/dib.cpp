#include "rzm/pictures/dib.h"

#include <algorithm>
#include <cassert>

namespace rzm {

int GetClosestColor(std::span<const PaletteEntry> palette, int red, int green, int blue)
{
    int best = 0;
    long bestDistance = -1;
    for (std::size_t i = 0; i < palette.size(); ++i) {
        const long dr = palette[i].red - red;
        const long dg = palette[i].green - green;
        const long db = palette[i].blue - blue;
        const long distance = dr * dr + dg * dg + db * db;
        if (bestDistance < 0 || distance < bestDistance) {
            best = static_cast<int>(i);
            bestDistance = distance;
        }
        if (distance == 0)
            break;
    }
    return best;
}

Dib::Dib(int width, int height, int bitsPerPixel, std::vector<PaletteEntry> palette)
    : width(width),
      height(height),
      bitsPerPixel(bitsPerPixel),
      palette(std::move(palette)),
      pixels(StrideFor(width, bitsPerPixel) * std::size_t(std::max(height, 0)))
{}

int Dib::Index(int x, int y) const
{
    const auto row = RowFromTop(y);
    switch (bitsPerPixel) {
    case 4: return x % 2 == 0 ? row[x / 2] >> 4 : row[x / 2] & 0x0F;
    case 8: return row[x];
    default: return row[std::size_t(x) * 3];
    }
}

void Dib::SetIndex(int x, int y, int index)
{
    const auto row = RowFromTop(y);
    const auto value = static_cast<std::uint8_t>(index);
    switch (bitsPerPixel) {
    case 4:
        row[x / 2] = x % 2 == 0 ? std::uint8_t((row[x / 2] & 0x0F) | value << 4)
                                : std::uint8_t((row[x / 2] & 0xF0) | (value & 0x0F));
        break;
    case 8: row[x] = value; break;
    default: assert(false && "no palette"); break;
    }
}

platform::Bytes Dib::FileImage(int pixelsPerMetre) const
{
    platform::Bytes file(FileImageSize());
    WriteFileImage(file, pixelsPerMetre);
    return file;
}

void Dib::WriteFileImage(platform::ByteSpan file, int pixelsPerMetre) const
{
    assert(file.size() >= FileImageSize());
    // The headers and the palette are small; the rows go straight into the caller's bytes.
    const std::size_t offset = FileHeaderSize + InfoHeaderSize + 4 * palette.size();
    platform::ByteWriter head;
    head.Put("BM").U32(static_cast<std::uint32_t>(offset + pixels.size())).U32(0);
    head.U32(static_cast<std::uint32_t>(offset));
    head.U32(InfoHeaderSize).I32(width).I32(height).U16(1).U16(bitsPerPixel).U32(0);
    head.U32(static_cast<std::uint32_t>(pixels.size())).I32(pixelsPerMetre).I32(pixelsPerMetre);
    const auto colours = static_cast<std::uint32_t>(palette.size() == 256 ? 0 : palette.size());
    head.U32(colours).U32(colours);
    for (const PaletteEntry& entry : palette)
        head.U8(entry.blue).U8(entry.green).U8(entry.red).U8(0);
    const platform::Bytes headers = head.Release();
    std::ranges::copy(headers, file.begin());
    std::ranges::copy(pixels, file.begin() + static_cast<std::ptrdiff_t>(offset));
}

Dib FramedCopy(const Dib& picture, int frame)
{
    Dib framed(picture.width + frame + 2, picture.height + frame + 2, picture.bitsPerPixel,
               picture.palette);
    const int dark = picture.Darkest();
    const int light = picture.Lightest();
    const int outlineRight = picture.width + 1; // the outline's last column
    const int outlineBottom = picture.height + 1;
    for (int y = 0; y < framed.height; ++y) {
        for (int x = 0; x < framed.width; ++x) {
            int index = light;
            if (x <= outlineRight && y <= outlineBottom) {
                const bool outline = x == 0 || y == 0 || x == outlineRight || y == outlineBottom;
                index = outline ? dark : picture.Index(x - 1, y - 1);
            } else if (x >= frame && y >= frame) {
                index = dark; // the shadow, offset by its width
            }
            framed.SetIndex(x, y, index);
        }
    }
    return framed;
}

std::size_t FramedFileSize(const Dib& picture, int frame)
{
    return Dib::StrideFor(picture.width + frame + 2, picture.bitsPerPixel) *
               std::size_t(picture.height + frame + 2) +
           4 * picture.palette.size() + Dib::FileHeaderSize + Dib::InfoHeaderSize;
}

} // namespace rzm
