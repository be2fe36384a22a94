// Fill patterns for painters.
#pragma once

#include "graphics/raster/mask.h"
#include "records/fill_pattern.h"

#include <QBrush>

class QPainter;
class QRect;

namespace graphics {

QBrush PatternBrush(const Mask& mask, const QColor& ink, const QColor& background);

/// Shows a pattern in a window: tiled from the rectangle's corner, in the colour of window text.
void DrawPatternFill(QPainter& painter, const QRect& area, const QColor& background,
                     const records::FillPattern& pattern);

} // namespace graphics
