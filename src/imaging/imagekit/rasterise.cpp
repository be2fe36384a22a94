#include "imaging/imagekit/rasterise.h"

#include <cstdlib>

namespace imagekit {
namespace {

using namespace rasterise_result;
using records::FileFormat;

/// A code that callers may set, though detection never gives it.
constexpr FileFormat UnnamedRasterFormat{28};
constexpr int White = 255;

/// 0 for a format that a rasteriser may take.
int RefusalOf(FileFormat format)
{
    using enum FileFormat;
    if (format == CalComp || IsHpgl(format) || IsTiffOrCals(format) ||
        format == UnnamedRasterFormat)
        return 0;
    return format == Label || format == VectorCode || format == Dwf ? NoRasteriser
                                                                    : UnsupportedFormat;
}

BitmapColour Grey(int level)
{
    const auto value = static_cast<std::uint8_t>(level);
    return {value, value, value};
}

/// Gives the bits per pixel.
std::uint16_t PrepareColours(std::span<BitmapColour> colours, PixelType type)
{
    switch (type) {
    case PixelType::BlackAndWhite:
        colours[0] = Grey(White);
        colours[1] = Grey(0);
        return 1;
    case PixelType::Grey16:
        colours[0] = Grey(0);
        for (int index = 1; index < 16; ++index)
            colours[index] = Grey(std::min((index + 1) * 16, White));
        return 4;
    case PixelType::Grey256:
        for (int index = 0; index <= White; ++index)
            colours[index] = Grey(index);
        return 8;
    case PixelType::Palette256: return 8;
    default: return 24;
    }
}

/// Rows are padded to whole 32-bit words.
std::uint64_t ImageSize(const BitmapHeader& header)
{
    const std::uint64_t stride = (std::uint64_t(header.width) * header.bitsPerPixel + 31) / 32 * 4;
    return stride * std::abs(std::int64_t{header.height});
}

/// At most `size` bytes: the record's own pixels grow, lent ones cannot.
platform::ByteSpan PixelsOf(ImageNode& image, std::size_t size)
{
    if (auto* const own = std::get_if<platform::Bytes>(&image.pixels)) {
        own->resize(std::max(own->size(), size));
        return std::span(*own).first(size);
    }
    const auto lent = std::get<platform::ByteSpan>(image.pixels);
    return lent.first(std::min(lent.size(), size));
}

} // namespace

int Rasterise(ImageNode& image, Rasteriser* rasteriser, platform::ByteSpan buffer, PixelType type)
{
    BitmapHeader& header = image.raster.bitmap.header;
    if (const int refusal = RefusalOf(image.raster.file.format))
        return refusal;
    if (!rasteriser)
        return NoRasteriser;
    if (header.width <= 0 || header.height == 0)
        return EmptyBitmap;
    if (type > PixelType::TrueColourB)
        return UnknownType;

    header.bitsPerPixel = PrepareColours(image.raster.bitmap.colours, type);
    const std::uint64_t needed = ImageSize(header);
    if (!std::in_range<std::uint32_t>(needed))
        return BufferTooSmall;
    header.imageSize = static_cast<std::uint32_t>(needed);

    const platform::ByteSpan pixels = buffer.data() ? buffer : PixelsOf(image, needed);
    return pixels.size() < needed ? BufferTooSmall : rasteriser->Draw(image, pixels, type);
}

} // namespace imagekit
