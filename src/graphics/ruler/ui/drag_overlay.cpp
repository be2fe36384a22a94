#include "graphics/ruler/ui/drag_overlay.h"

namespace graphics {

void PaintRubberBand(QPainter& painter, const QRect& area, const QPalette& colours)
{
    QColor colour = colours.color(QPalette::Highlight);
    painter.save();
    painter.setPen(colour);
    colour.setAlpha(40);
    painter.setBrush(colour);
    painter.drawRect(area);
    painter.restore();
}

void PaintCutLine(QPainter& painter, int x, int height, const QPalette& colours)
{
    painter.save();
    painter.setPen(colours.color(QPalette::Highlight));
    painter.drawLine(x, 0, x, height);
    painter.restore();
}

} // namespace graphics
