// The 32 by 32 cells with which wide lines and areas are filled.
#pragma once

#include "records/codec.h"

#include <array>
#include <string>

namespace records {

/// The 32-bit number in front of a `FillPatternTable` in a ".set" file, and of a `FillPattern` in
/// a ".pat" file.
inline constexpr std::uint32_t PatternFileMagic = 0xED34FC9E;

struct FillPattern {
    static constexpr std::size_t StoredSize = 160;
    static constexpr int Side = 32;
    static constexpr int RowBytes = Side / 8;

    /// Row 0 first, the leftmost column in the highest bit; a set bit is ink.
    std::array<std::uint8_t, Side * RowBytes> Cell{};
    std::string Name;

    /// Both coordinates wrap round, as the pattern tiles the plane.
    [[nodiscard]] bool Ink(int column, int row) const;
    void SetInk(int column, int row, bool ink);

    SpareBytes Spare;
    void Describe(Layout& layout);
    bool operator==(const FillPattern&) const = default;
};

struct FillPatternTable {
    static constexpr std::size_t Count = 256;
    static constexpr std::size_t StoredSize = Count * FillPattern::StoredSize;

    std::array<FillPattern, Count> Patterns;

    SpareBytes Spare;
    void Describe(Layout& layout);
    bool operator==(const FillPatternTable&) const = default;
};

} // namespace records
