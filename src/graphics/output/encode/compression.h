// The ways in which the rows of a raster output are coded.
#pragma once

#include <cstdint>

namespace graphics {

/// Apart from `Cals`, these are the values of the TIFF Compression tag.
enum class Compression : std::int32_t {
    Cals = 0, ///< Group 4 behind a CALS header
    None = 1,
    Huffman = 2,
    Group3 = 3, ///< may be asked for, but is written and declared as `Huffman`
    Group4 = 4,
    PackBits = 32773,
};

constexpr bool IsGroup4(Compression compression)
{
    return compression == Compression::Cals || compression == Compression::Group4;
}

/// What follows the end code of CCITT data. Either way the data has an even length.
enum class EndPadding {
    Long,  ///< 16 to 31 zero bits: the main program and the document library
    Short, ///< 0 to 15 zero bits: the print engine
};

} // namespace graphics
