// Pictures in sixteen greys, reduced from bitmaps of four times their size, and how overlays are
// laid over them.
#pragma once

#include "graphics/pens/colour.h"
#include "records/group4_runs.h"

#include <array>

namespace graphics {

/// A grey picture is rendered this many times as large in each direction.
inline constexpr int GreyOversampling = 4;

/// A pixel's code holds its level, from 0 for full ink to 15 for paper, and one of four colour
/// classes. Class 0 is grey; the others tell overlays apart.
namespace GreyCode {
inline constexpr std::uint8_t LevelMask = 0x0F;
inline constexpr std::uint8_t ClassMask = 0x30;
inline constexpr std::uint8_t Paper = 15;
/// Set in the lighter half of the levels.
inline constexpr std::uint8_t Light = 0x08;
inline constexpr std::uint8_t OverlayClass = 0x10;
inline constexpr int Count = 64;
} // namespace GreyCode

struct GreyRaster {
    int width = 0;
    int height = 0;
    /// Row after row, without padding.
    std::vector<std::uint8_t> codes;

    std::uint8_t At(int x, int y) const { return codes[std::size_t(y) * width + x]; }
};

/// Each block of 4 by 4 pixels becomes `base` plus the number of its white pixels, 15 at most.
[[nodiscard]] GreyRaster Convert4x4to8(const records::BitmapHead& bitmap, std::uint8_t base = 0);

/// The same levels, two to a byte with the left one high, in rows of the bitmap's `rowBytes`.
[[nodiscard]] std::vector<std::uint8_t> Convert4x4(const records::BitmapHead& bitmap);

/// Dark wins over light; where both are dark, the colour shows that they coincide. The pictures
/// have the same size.
void MergeOverlayRaster(GreyRaster& base, const GreyRaster& overlay);

/// The same rule as a table, built once: the code of a pixel whose code was `base` after one of
/// code `overlay` is laid over it stands at `base * Count + overlay`.
[[nodiscard]] const std::array<std::uint8_t, GreyCode::Count * GreyCode::Count>&
OverlayMergeTable();

/// The colour of a code. On negative paper the greys are inverted and all else is black.
[[nodiscard]] Colour GreyCodeColour(std::uint8_t code, bool negative);

/// Whitens every other pixel, as on a chessboard, so that a drawing shows at half strength.
void FadeBitmap(const records::BitmapHead& bitmap);

} // namespace graphics
