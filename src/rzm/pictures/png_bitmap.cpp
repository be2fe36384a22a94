#include "rzm/pictures/png_bitmap.h"

#include <algorithm>

namespace rzm {

PngBitmap DecodePngToBitmap(platform::ByteView png, std::optional<Rgb> background,
                            platform::ByteSpan callerBlock)
{
    DecodedPng decoded = DecodePng(png, background);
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

} // namespace rzm
