#include "graphics/drawing/painter/font_path.h"

#include "graphics/raster/polygon.h"

#include <QPainter>

namespace graphics {

void FillFontPath(QPainter& painter, const PlacedGlyph& placed)
{
    FillPath(placed.glyph->outline, FillRule::NonZero, Rect{}.Grown(MaxCoordinate),
             [&](int line, int left, int right) {
                 painter.fillRect(placed.origin.x + left, placed.origin.y - line - 1,
                                  std::max(right - left, 1), 1, Qt::black);
             });
}

void DrawPath(QPainter& painter, const PlacedGlyph& placed)
{
    painter.save();
    painter.setPen(Qt::black);
    ForEachContour(placed.glyph->outline, [&](std::span<const PathPoint> contour) {
        QPolygon points;
        for (const PathPoint& point : contour) {
            const Point at = placed.Place(point.at);
            points.append({at.x, at.y});
        }
        painter.drawPolyline(points);
    });
    painter.restore();
}

} // namespace graphics
