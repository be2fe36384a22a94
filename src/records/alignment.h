// Where a drawing lies on its paper.
#pragma once

#include "records/bit_set.h"

#include <cstdint>

namespace records {

enum class Alignment : std::uint8_t {
    None = 0, ///< Placed by its offsets alone.
    Centre = 0x01,
    RightCentre = 0x02, ///< At the right edge and vertically centred.
    Top = 0x04,
    Bottom = 0x08,
    Left = 0x10,
    Right = 0x20,

    TopLeft = Top | Left,
    TopRight = Top | Right,
    BottomLeft = Bottom | Left,
    BottomRight = Bottom | Right,
};

template <>
inline constexpr bool IsBitSet<Alignment> = true;

/// The alignment of a label's position code, which counts 0 to 8 in reading order over a grid of
/// three by three. Any other code gives `None`.
constexpr Alignment AlignmentOfPosition(int position)
{
    using enum Alignment;
    constexpr Alignment Grid[] = {TopLeft, Top,        TopRight, Left,       Centre,
                                  Right,   BottomLeft, Bottom,   BottomRight};
    constexpr int LastPosition = 8;
    return position >= 0 && position <= LastPosition ? Grid[position] : None;
}

} // namespace records
