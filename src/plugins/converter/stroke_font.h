// The single-line lettering of the plot converters: Hershey's simplex roman, with the accents and
// signs that drawings use.
#pragma once

#include "plugins/converter/geometry.h"

namespace plugins {

/// x counts from the middle of the glyph and y up from the baseline.
struct StrokeGlyph {
    static constexpr double CapitalHeight = 21;
    static constexpr double CapitalWidth = 14;

    double advance = 0; ///< for proportional spacing
    double width = 0;   ///< of the strokes
    std::vector<Contour> strokes;
};

/// A character that the font lacks is shown as a question mark.
const StrokeGlyph& StrokeGlyphOf(char32_t character);

} // namespace plugins
