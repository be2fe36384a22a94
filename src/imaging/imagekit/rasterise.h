// Preparing a record's bitmap and handing it to a rasteriser.
#pragma once

#include "imaging/imagekit/image_node.h"

namespace imagekit {

enum class PixelType : std::uint32_t {
    BlackAndWhite,
    Grey16,
    Grey256,
    Palette256, ///< With the colour table as the caller has set it.
    TrueColourA,
    TrueColourB, ///< What tells the two 24-bit types apart is the rasteriser's affair.
};

/// The library's own results; any other is the rasteriser's.
namespace rasterise_result {
inline constexpr int NullHandle = 4;
inline constexpr int NoRasteriser = 5;
inline constexpr int BufferTooSmall = 6;
inline constexpr int UnsupportedFormat = 15;
inline constexpr int EmptyBitmap = 16;
inline constexpr int UnknownType = 17;
} // namespace rasterise_result

/// A bound rasteriser. It holds its own context, and closes that when it is destroyed.
class Rasteriser {
public:
    virtual ~Rasteriser() = default;

    virtual int Draw(ImageNode& image, platform::ByteSpan pixels, PixelType type) = 0;
};

/// Draws into `buffer`, or when that has no address into the record's own or lent pixels.
int Rasterise(ImageNode& image, Rasteriser* rasteriser, platform::ByteSpan buffer, PixelType type);

} // namespace imagekit
