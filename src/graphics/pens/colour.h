// Pen colours, their greys, and the default palette.
#pragma once

#include <cstdint>

namespace graphics {

/// 0x00BBGGRR.
using Colour = std::uint32_t;

inline constexpr Colour Black = 0x000000;
inline constexpr Colour White = 0xFFFFFF;

constexpr int RedOf(Colour colour)
{
    return int(colour & 0xFF);
}
constexpr int GreenOf(Colour colour)
{
    return int(colour >> 8 & 0xFF);
}
constexpr int BlueOf(Colour colour)
{
    return int(colour >> 16 & 0xFF);
}

/// A hundred times the grey, from 0 (black) to 25500. In whole numbers, so that white is exact.
constexpr int GreyHundredths(Colour colour)
{
    return 39 * RedOf(colour) + 50 * GreenOf(colour) + 11 * BlueOf(colour);
}

/// From 0 for white to 255 for black.
constexpr int DarknessOf(Colour colour)
{
    return (GreyHundredths(White) - GreyHundredths(colour)) / 100;
}

/// A pen in the colour of the paper takes the opposite one, so that it can be seen.
constexpr Colour VisibleColour(Colour colour, bool negative)
{
    const Colour paper = negative ? Black : White;
    return colour == paper ? paper ^ White : colour;
}

Colour DefaultPenColour(std::uint8_t pen);

} // namespace graphics
