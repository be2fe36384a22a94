// What the headers of CALS and TIFF files say about their rasters. The records borrow the file's
// bytes.
#pragma once

#include "imaging/bit_reader.h"

#include <optional>
#include <vector>

namespace imaging {

struct CalsInfo {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t xDensity = 0; ///< dots per inch
    std::uint32_t yDensity = 0;
    std::uint32_t pelPath = 0;
    std::uint32_t lineProgression = 0;
    std::uint32_t rasterType = 0;
    ByteView data;
};

/// Nothing when the header is cut short or lacks a required record.
std::optional<CalsInfo> ReadCalsInfo(ByteView file);

enum class TiffCompression : std::uint16_t {
    None = 1,
    ModifiedHuffman = 2,
    Group3 = 3,
    Group4 = 4,
    Lzw = 5,
    OldJpeg = 6,
    Next = 32766,
    WordAlignedHuffman = 32771,
    PackBits = 32773,
};

enum class TiffResolutionUnit : std::uint16_t { None = 1, Inch = 2, Centimetre = 3 };

/// The first directory of a TIFF file.
struct TiffInfo {
    /// Values of `group3Options`.
    static constexpr std::uint32_t TwoDimensional = 0x1;
    static constexpr std::uint32_t ModifiedHuffmanRows = 0x8002;

    /// The bytes that the offsets count in.
    ByteView data;
    bool bigEndian = false;
    std::uint32_t imageWidth = 0;
    std::uint32_t imageLength = 0;
    std::uint32_t imageDepth = 1;
    /// For a file in strips: the image width and the rows per strip.
    std::uint32_t tileWidth = 0;
    std::uint32_t tileLength = 0;
    std::uint32_t tileDepth = 1;
    std::uint32_t rowsPerStrip = 0;
    std::uint16_t bitsPerSample = 1;
    std::uint16_t samplesPerPixel = 1;
    TiffCompression compression = TiffCompression::None;
    std::uint16_t photometric = 0;
    BitOrder fillOrder = BitOrder::HighFirst;
    std::uint16_t planarConfiguration = 1;
    std::uint32_t group3Options = 0;
    float xResolution = 0;
    float yResolution = 0;
    TiffResolutionUnit resolutionUnit = TiffResolutionUnit::Inch;
    std::uint64_t tileSize = 0; ///< bytes of a decoded strip or tile
    std::uint64_t scanLineSize = 0;
    /// One entry for each strip or tile. A count of 0 is unknown.
    std::vector<std::uint64_t> offsets;
    std::vector<std::uint64_t> byteCounts;
    /// All reds, then all greens, then all blues; empty without a palette.
    std::vector<std::uint16_t> colorMap;

    /// Dots per inch; 0 when the file names no unit.
    double XDotsPerInch() const { return xResolution * UnitsPerInch(); }
    double YDotsPerInch() const { return yResolution * UnitsPerInch(); }

private:
    double UnitsPerInch() const;
};

/// Where a CALS file with a TIFF body has that body.
inline constexpr std::size_t CalsTiffOffset = 1431;

/// Reads a TIFF structure that begins with the first byte of `data`. Nothing when it is unreadable.
std::optional<TiffInfo> ReadTiffDirectory(ByteView data);

/// Reads a TIFF file of either byte order, or a CALS file with a TIFF body, whose compression 1
/// is reported as the Group 4 that it is.
std::optional<TiffInfo> ReadTiffInfo(ByteView file);

} // namespace imaging
