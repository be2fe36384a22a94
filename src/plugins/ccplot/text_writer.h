#pragma once

#include "plugins/ccplot/pen.h"

#include <string_view>

namespace plugins::calcomp {

struct TextStyle {
    Point characterVector; ///< along the baseline, as long as a character is high
    double widthFactor = 1;
    double heightFactor = 1;
    double slant = 0;    ///< degrees
    double rotation = 0; ///< of each glyph about its origin, in degrees
};

/// Writes at the pen, which ends up behind the text. A character that has no glyph leaves a gap.
void WriteText(Pen& pen, const TextStyle& style, std::string_view text);

} // namespace plugins::calcomp
