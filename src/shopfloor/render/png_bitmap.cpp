#include "shopfloor/render/png_bitmap.h"

namespace shopfloor::render {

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
