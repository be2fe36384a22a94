// Fill patterns: the built-in table, and how patterns and colours become masks.
#pragma once

#include "graphics/pens/colour.h"
#include "graphics/raster/mask.h"
#include "records/fill_pattern.h"

namespace graphics {

inline constexpr int SolidPattern = 0;
inline constexpr int EmptyPattern = 16;
/// Sixteen tones, from the darkest.
inline constexpr int FirstBlockPattern = 32;
/// Eight patterns for steep lines, followed by their twins for flat lines.
inline constexpr int FirstActivePattern = 80;
inline constexpr int ActivePatternCount = 8;

const records::FillPatternTable& BuiltInPatterns();

Mask MaskOf(const records::FillPattern& pattern);

/// The entry that stands for a colour when greys are drawn with the old patterns.
int BlockPatternOf(Colour colour);

/// How a drawing's own 64 by 64 pattern (a set bit is ink) has to lie on the page.
struct PatternTurn {
    bool flipped = false;
    bool rotated = false;
};

Mask MaskOfDownload(const std::array<std::uint32_t, 128>& words, PatternTurn turn);

} // namespace graphics
