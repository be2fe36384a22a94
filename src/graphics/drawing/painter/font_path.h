// Glyphs on a painter, in black, with one pixel to each dot of the label.
#pragma once

#include "graphics/text/label_layout.h"

class QPainter;

namespace graphics {

void FillFontPath(QPainter& painter, const PlacedGlyph& placed);
/// Only the contours.
void DrawPath(QPainter& painter, const PlacedGlyph& placed);

} // namespace graphics
