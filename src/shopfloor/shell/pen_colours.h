// The colours in which the viewer and the pen pages show the 256 pens.
#pragma once

#include <array>
#include <cstdint>

namespace shopfloor::shell {

/// 0xRRGGBB for each pen number.
using Palette = std::array<std::uint32_t, 256>;

Palette CreateFixedColorPalette();
/// The first sixteen pen colours, then a ramp from black to white.
Palette CreateGreyPalette();

} // namespace shopfloor::shell
