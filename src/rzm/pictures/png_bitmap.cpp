#include "rzm/pictures/png_bitmap.h"

namespace rzm {

PngBitmap DecodePngToBitmapIn(platform::ByteView png, const BitmapBlock& allocate,
                              std::optional<Rgb> background)
{
    const std::optional<Dib> picture = DecodePngPicture(png, background);
    if (!picture)
        return {{}, PngBitmap::NotPng};
    const std::size_t length = picture->FileImageSize();
    const platform::ByteSpan block = allocate(length);
    if (block.size() < length)
        return {{}, PngBitmap::TooSmall};
    picture->WriteFileImage(block.first(length), Dib::PixelsPerMetre);
    return {{}, static_cast<int>(length)};
}

PngBitmap DecodePngToBitmap(platform::ByteView png, std::optional<Rgb> background,
                            platform::ByteSpan callerBlock)
{
    if (!callerBlock.empty())
        return DecodePngToBitmapIn(
            png, [&](std::size_t) { return callerBlock; }, background);
    platform::Bytes bitmap;
    PngBitmap decoded = DecodePngToBitmapIn(
        png,
        [&](std::size_t length) {
            bitmap.resize(length);
            return platform::ByteSpan(bitmap);
        },
        background);
    decoded.bitmap = std::move(bitmap);
    return decoded;
}

} // namespace rzm
