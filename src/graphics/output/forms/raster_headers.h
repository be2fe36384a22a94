// The headers of the CALS and TIFF files that the system writes.
#pragma once

#include "graphics/output/encode/compression.h"
#include "platform/bytes.h"

#include <cstdint>
#include <string>
#include <vector>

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
    bool tiled = false; ///< In square tiles in place of strips.
    int imageWidth = 0; ///< Above 0: only so many pixels of a tile's rows belong to the image.
    std::string description = std::string(30, '~'); ///< For the description block.
};

/// A CALS header gives the pels across and down in six digits each.
constexpr int MostCalsPels = 999'999;

/// The 32-bit offsets of a TIFF file reach no further than this.
constexpr std::uint64_t MostTiffBytes = 0xFFFF'FFFF;

/// Where a TIFF's image data lies: one strip or tile behind the header, or several, each of
/// `rowsPerStrip` rows, whose offsets and byte counts are listed in two tables. Offsets count from
/// the TIFF's first byte.
struct TiffStrips {
    int rowsPerStrip = 0; ///< Of tiles, their length.
    int tileWidth = 0;
    std::uint32_t count = 1;
    /// With one strip, its offset and its byte count; with several, the offsets of the tables.
    std::uint32_t offsets = 0;
    std::uint32_t byteCounts = 0;
};

/// The 2048 bytes in front of the Group 4 data of a CALS type 1 file.
[[nodiscard]] platform::Bytes EncodeCalsHeader(const RasterFileSpec& spec);

/// The bytes of the header of a TIFF file, in front of its image data.
[[nodiscard]] std::size_t TiffHeaderSize(RasterLayout layout);

/// Everything in front of the `dataBytes` of image data of one strip or tile in a TIFF file.
[[nodiscard]] platform::Bytes EncodeTiffHeader(const RasterFileSpec& spec, std::uint32_t dataBytes);
/// The same for image data in the strips or tiles that `strips` lists.
[[nodiscard]] platform::Bytes EncodeTiffHeader(const RasterFileSpec& spec,
                                               const TiffStrips& strips);

/// The two tables of `TiffStrips`: the offsets of the strips, then their byte counts.
[[nodiscard]] platform::Bytes EncodeStripTables(const std::vector<std::uint32_t>& offsets,
                                                const std::vector<std::uint32_t>& byteCounts);

} // namespace graphics
