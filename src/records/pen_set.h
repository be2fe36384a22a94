// A pen, and a set of 256 pens as a pen-set file holds it.
#pragma once

#include "records/bit_set.h"
#include "records/codec.h"

#include <array>
#include <string>

namespace records {

/// The unit in which a pen's width is shown and typed.
enum class PenWidthUnit : std::uint8_t { Dots = 0, Millimetres = 1, Mils = 2, Centimetres = 3 };

/// A line's ends.
enum class PenShape : std::uint8_t { Round = 0, Square = 1, Flat = 2 };

/// How a pen's pattern meets what lies under it.
enum class PenTransparency : std::uint8_t { Transparent = 0, Opaque = 1, ExclusiveOr = 2 };

/// The first five say which of a plot file's own pen commands are honoured over the pen set;
/// the others are switches of the set itself.
enum class PenMapping : std::uint16_t {
    None = 0,
    Widths = 0x001,
    Colours = 0x002,
    Fills = 0x004,
    Screening = 0x008,
    Transparency = 0x010,
    ColoursToPatterns = 0x020,
    AlternateFill = 0x040,
    OptionA = 0x080,
    OptionB = 0x100,
};

template <>
inline constexpr bool IsBitSet<PenMapping> = true;

struct PenRecord {
    static constexpr std::size_t StoredSize = 44;

    int Number = 0; ///< Its position in the set.
    PenWidthUnit WidthUnit = PenWidthUnit::Dots;
    int Width = 0;         ///< In 1/400 inch.
    int Pattern = 0;       ///< An index into the `FillPatternTable`.
    int PatternRepeat = 0; ///< The pattern editor repeats every 32 >> this cells.
    std::string PatternName;
    PenShape Shape = PenShape::Round;
    PenTransparency Transparency = PenTransparency::Transparent;
    std::uint32_t Colour = 0; ///< 0x00BBGGRR.

    SpareBytes Spare;
    void Describe(Layout& layout);
    bool operator==(const PenRecord&) const = default;
};

/// Stored, it is a whole pen-set file. Decoding checks nothing: whoever reads a file judges its
/// `Magic`, `Version` and `PenCount`.
struct PenSetRecord {
    static constexpr std::size_t StoredSize = 11316;
    /// The bytes in front of the first pen.
    static constexpr std::size_t HeadSize = 52;
    static constexpr std::uint32_t FileMagic = 0xED34FC8D;
    static constexpr std::uint32_t FileVersion = 100;
    static constexpr int MaxPens = 256;

    std::uint32_t Magic = FileMagic;
    std::uint32_t Version = FileVersion;
    std::array<int, 7> ColumnWidths{50, 70, 100, 70, 90, 90, 110}; ///< Of the pen table, pixels.
    std::uint16_t ScalePens = 0; ///< Not 0: widths scale with the drawing.
    PenMapping MappingFlags = PenMapping::None;
    int MaxWidth = 40; ///< In 1/400 inch.
    int MinWidth = 1;
    std::uint32_t PenCount = MaxPens;
    std::array<PenRecord, MaxPens> Pens;

    SpareBytes Spare;
    void Describe(Layout& layout);
    bool operator==(const PenSetRecord&) const = default;
};

} // namespace records
