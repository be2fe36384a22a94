// The headers of the CALS and TIFF files that the system writes.
#pragma once

#include "graphics/output/encode/compression.h"
#include "platform/bytes.h"

#include <cstdint>
#include <string>

namespace graphics {

/// The programs lay their files out a little differently, and readers know both layouts.
enum class RasterLayout {
    Station, ///< TIFF data at byte 816, behind a description block; long end padding.
    Engine,  ///< TIFF data at byte 304; short end padding.
};

struct RasterFileSpec {
    Compression compression = Compression::Group4;
    int width = 0; ///< Pixels of each row that are written.
    int length = 0;
    int resolution = 0;
    RasterLayout layout = RasterLayout::Station;
    bool tiled = false; ///< One tile in place of one strip.
    int imageWidth = 0; ///< Above 0: only so many pixels of a tile's rows belong to the image.
    std::string description = std::string(30, '~'); ///< For the description block.
};

/// The 2048 bytes in front of the Group 4 data of a CALS type 1 file.
[[nodiscard]] platform::Bytes EncodeCalsHeader(const RasterFileSpec& spec);

/// Everything in front of the `dataBytes` of image data in a TIFF file.
[[nodiscard]] platform::Bytes EncodeTiffHeader(const RasterFileSpec& spec, std::uint32_t dataBytes);

} // namespace graphics
