#include "graphics/vector/painter/pattern_brush.h"

#include "graphics/pens/patterns.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPalette>

namespace graphics {

QBrush PatternBrush(const Mask& mask, const QColor& ink, const QColor& background)
{
    QImage tile(Mask::Size, Mask::Size, QImage::Format_Mono);
    tile.setColorTable({ink.rgb(), background.rgb()});
    std::memcpy(tile.bits(), mask.words.data(), sizeof mask.words);
    return {tile.convertToFormat(QImage::Format_RGB32)};
}

void DrawPatternFill(QPainter& painter, const QRect& area, const QColor& background,
                     const records::FillPattern& pattern)
{
    const QColor ink = QGuiApplication::palette().color(QPalette::WindowText);
    painter.save();
    painter.setBrushOrigin(area.topLeft());
    painter.fillRect(area, PatternBrush(MaskOf(pattern), ink, background));
    painter.restore();
}

} // namespace graphics
