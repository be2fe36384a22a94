#include "shopfloor/render/png_bitmap.h"

#include <algorithm>

namespace shopfloor::render {

PngBitmap DecodePngToBitmap(platform::ByteView png, std::optional<rzm::Rgb> background,
                            platform::ByteSpan callerBlock)
{
    rzm::DecodedPng decoded = rzm::DecodePng(png, background);
    if (decoded.error)
        return {{}, PngBitmap::NotPng};
    const int length = static_cast<int>(decoded.fileImage.size());
    if (callerBlock.empty())
        return {std::move(decoded.fileImage), length};
    if (callerBlock.size() < decoded.fileImage.size())
        return {{}, PngBitmap::TooSmall};
    std::ranges::copy(decoded.fileImage, callerBlock.begin());
    return {{}, length};
}

std::optional<platform::Bytes> LoadPngAsBitmap(platform::ByteView png,
                                               std::optional<rzm::Rgb> background,
                                               std::optional<int> targetSize)
{
    PngBitmap decoded = DecodePngToBitmap(png, background);
    if (decoded.length <= 0)
        return std::nullopt;
    if (!targetSize)
        return std::move(decoded.bitmap);
    return rzm::ScaleBitmapFile(decoded.bitmap, *targetSize, *targetSize);
}

} // namespace shopfloor::render
