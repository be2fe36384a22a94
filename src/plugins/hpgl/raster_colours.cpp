#include "plugins/hpgl/raster_colours.h"

#include "platform/error.h"

#include <cmath>

namespace plugins::hpgl {
namespace {

/// Each primary from 0 to 1.
std::uint8_t Grey(double red, double green, double blue)
{
    return static_cast<std::uint8_t>(
        std::lround(255 * std::clamp(0.3 * red + 0.59 * green + 0.11 * blue, 0.0, 1.0)));
}

std::uint8_t GreyOfBits(int rgb)
{
    return Grey(rgb & 1, rgb >> 1 & 1, rgb >> 2 & 1);
}

} // namespace

RasterColours RasterColours::Simple(int planes)
{
    RasterColours colours;
    if (planes != 3 && planes != -3 && planes != -4)
        return colours;
    colours.indexBits_ = std::abs(planes);
    for (int index = 0; index < 1 << colours.indexBits_; ++index) {
        if (planes == -4)
            colours.greys_[index] = index & 1 ? 0 : GreyOfBits(~index >> 1);
        else
            colours.greys_[index] = GreyOfBits(planes > 0 ? index : ~index);
    }
    return colours;
}

RasterColours RasterColours::Configured(platform::ByteView description)
{
    platform::ByteReader in(description);
    in.Skip(1); // the colour space
    const std::uint8_t encoding = in.U8();
    const int indexBits = in.U8();
    if (encoding > static_cast<int>(Encoding::DirectByPixel))
        throw platform::FormatError("The pixel encoding of a raster picture is not known.");

    RasterColours colours;
    colours.encoding_ = Encoding(encoding);
    colours.indexBits_ =
        colours.encoding_ == Encoding::DirectByPlane ? 3 : std::clamp(indexBits, 1, 8);
    if (colours.encoding_ == Encoding::IndexByPixel)
        colours.indexBits_ =
            static_cast<int>(std::bit_ceil(static_cast<unsigned>(colours.indexBits_)));
    for (double& white : colours.white_)
        white = (1 << std::clamp<int>(in.U8(), 1, 15)) - 1;
    if (in.Remaining() >= 6) {
        for (double& white : colours.white_)
            white = std::max<int>(in.ReadBigEndian<std::int16_t>(), 1);
    }
    if (colours.indexBits_ == 2) {
        colours.greys_ = {0, GreyOfBits(1), GreyOfBits(2), 255};
    } else if (colours.indexBits_ > 2) {
        colours.greys_ = {};
        for (int index = 0; index < 8; ++index)
            colours.greys_[index] = GreyOfBits(index);
    }
    return colours;
}

void RasterColours::AssignIndex(int index)
{
    const auto [red, green, blue] = std::exchange(components_, {});
    if (index >= 0 && index < std::ssize(greys_))
        greys_[index] = Grey(red / white_[0], green / white_[1], blue / white_[2]);
}

bool RasterColours::IsBlackOnWhite() const
{
    return encoding_ != Encoding::DirectByPixel && indexBits_ == 1 && greys_[0] == 255 &&
           greys_[1] == 0;
}

int RasterColours::PixelsIn(std::size_t bytes) const
{
    const int bits = encoding_ == Encoding::DirectByPixel ? 24 : indexBits_ / Planes();
    return static_cast<int>(bytes * 8 / bits);
}

platform::Bytes RasterColours::ToGrey(std::span<const platform::Bytes> planes, int width) const
{
    const auto byteAt = [planes](std::size_t plane, std::size_t offset) -> int {
        return plane < planes.size() && offset < planes[plane].size() ? planes[plane][offset] : 0;
    };
    const int planeBits = indexBits_ / Planes();
    platform::Bytes grey(width);
    for (int x = 0; x < width; ++x) {
        if (encoding_ == Encoding::DirectByPixel) {
            grey[x] = Grey(byteAt(0, 3 * x) / 255.0, byteAt(0, 3 * x + 1) / 255.0,
                           byteAt(0, 3 * x + 2) / 255.0);
            continue;
        }
        const int bit = x * planeBits;
        int index = 0;
        for (int plane = 0; plane < Planes(); ++plane)
            index |= (byteAt(plane, bit / 8) >> (8 - planeBits - bit % 8) & ((1 << planeBits) - 1))
                     << plane;
        grey[x] = greys_[index];
    }
    return grey;
}

} // namespace plugins::hpgl
