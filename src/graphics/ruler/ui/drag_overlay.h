// What a view draws over its sheet while the user drags: the rubber band and the cut line.
#pragma once

#include <QPainter>
#include <QPalette>
#include <QRect>

namespace graphics {

void PaintRubberBand(QPainter& painter, const QRect& area, const QPalette& colours);
/// A vertical line at `x`, from the top of the view down to `height`.
void PaintCutLine(QPainter& painter, int x, int height, const QPalette& colours);

} // namespace graphics
