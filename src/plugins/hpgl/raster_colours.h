#pragma once

#include "platform/bytes.h"

#include <array>

namespace plugins::hpgl {

/// How the bits of raster rows stand for colours, and what those are in grey.
class RasterColours {
public:
    /// One plane, in which a set bit is black.
    RasterColours() = default;

    /// "Simple colour": 1 plane, 3 of RGB, -3 of CMY or -4 of KCMY.
    static RasterColours Simple(int planes);
    /// "Configure image data".
    static RasterColours Configured(platform::ByteView description);

    /// The components of the next AssignIndex.
    void SetComponent(int primary, double value) { components_[primary] = value; }
    void AssignIndex(int index);

    int Planes() const
    {
        return encoding_ == Encoding::IndexByPlane || encoding_ == Encoding::DirectByPlane
                   ? indexBits_
                   : 1;
    }
    /// The rows can be stored as they come.
    bool IsBlackOnWhite() const;
    /// How many pixels a row of so many bytes holds.
    int PixelsIn(std::size_t bytes) const;

    /// One byte for each pixel, from 0 for black to 255 for white.
    platform::Bytes ToGrey(std::span<const platform::Bytes> planes, int width) const;

private:
    enum class Encoding { IndexByPlane, IndexByPixel, DirectByPlane, DirectByPixel };

    Encoding encoding_ = Encoding::IndexByPlane;
    int indexBits_ = 1;
    std::array<std::uint8_t, 256> greys_ = {255, 0};
    std::array<double, 3> components_ = {};
    std::array<double, 3> white_ = {255, 255, 255};
};

} // namespace plugins::hpgl
