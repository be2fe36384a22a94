// The colours of the viewer control's composed picture, and the codes that its margins and shadow
// are painted with. The picture holds one code a pixel (grey_raster.h); codes 0 to 63 are the
// engine's greys and overlay colours, the others the rest of the control's palette.
#pragma once

#include <array>
#include <cstdint>

namespace controls::drawingpane {

/// 0x00RRGGBB.
using PaletteColour = std::uint32_t;

/// The 256 colours, for paper that is white or, with `negative`, black.
[[nodiscard]] const std::array<PaletteColour, 256>& Palette(bool negative);

/// A pixel of the margins round the paper: a light code shows darker, paper as mid grey.
[[nodiscard]] std::uint8_t Unhighlighted(std::uint8_t code);

/// The code of the paper's drop shadow.
[[nodiscard]] std::uint8_t ShadowCode(bool negative);

} // namespace controls::drawingpane
