#include "shopfloor/labels/ui/label_previews.h"

#include "graphics/drawing/painter/font_path.h"
#include "platform/error.h"
#include "records/units.h"
#include "shopfloor/labels/label_fields.h"

#include <QBitmap>
#include <QPainter>

namespace shopfloor::labels {
namespace {

constexpr int Margin = 6;
constexpr QSize SheetInches(36, 24);
constexpr int PixelsPerSheetInch = 10;

QRect BoundsOf(const graphics::LabelLayout& layout)
{
    const auto bounds = layout.Bounds();
    return bounds ? QRect(QPoint(bounds->left, bounds->top), QPoint(bounds->right, bounds->bottom))
                  : QRect();
}

/// In 1/400 inch; nothing for a label that cannot be set.
QSize MeasureLabel(const records::LABEL_INFO& label)
{
    try {
        return BoundsOf({label, PreviewText(label.Text)}).size();
    } catch (const platform::Error&) {
        return {0, 0};
    }
}

} // namespace

TextPreview::TextPreview(const records::LABEL_INFO& label,
                         const records::FillPatternTable& patterns)
    : label_(label), patterns_(patterns)
{
    setFrameShape(StyledPanel);
    setMinimumSize(fontMetrics().averageCharWidth() * 50, fontMetrics().height() * 8);
}

void TextPreview::paintEvent(QPaintEvent* event)
{
    {
        QPainter painter(this);
        painter.fillRect(contentsRect(), Qt::white);
        const QRect area = contentsRect().marginsRemoved({Margin, Margin, Margin, Margin});
        try {
            DrawPreview(painter, area);
        } catch (const platform::Error& failure) {
            painter.setPen(Qt::darkRed);
            painter.drawText(area, Qt::TextWordWrap, failure.what());
        }
    }
    QFrame::paintEvent(event);
}

void TextPreview::DrawPreview(QPainter& painter, const QRect& area) const
{
    // The glyphs are drawn finer than the screen, so that their edges can be smoothed.
    constexpr int Fineness = 3;
    const graphics::LabelLayout layout(label_, PreviewText(label_.Text));
    const QRect bounds = BoundsOf(layout);
    if (bounds.isEmpty())
        return;
    const double scale =
        std::min({double(logicalDpiX()) / records::BaseDpi, double(area.width()) / bounds.width(),
                  double(area.height()) / bounds.height()});

    QImage ink(area.size() * Fineness, QImage::Format_ARGB32_Premultiplied);
    ink.fill(Qt::transparent);
    QPainter glyphs(&ink);
    glyphs.scale(scale * Fineness, scale * Fineness);
    glyphs.translate(-bounds.topLeft());
    for (const graphics::PlacedGlyph& placed : layout.Glyphs())
        (label_.Outline ? graphics::DrawPath : graphics::FillFontPath)(glyphs, placed);
    glyphs.end();

    ink = ink.scaled(area.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const records::FillPattern& pattern = patterns_.Patterns.at(label_.Pattern);
    for (int y = 0; y < ink.height() && !label_.Outline; ++y) {
        for (int x = 0; x < ink.width(); ++x) {
            if (!pattern.Ink(x, y))
                ink.setPixel(x, y, 0);
        }
    }
    painter.drawImage(area.topLeft(), ink);
}

PlacePreview::PlacePreview(const records::LABEL_INFO& label) : label_(label)
{
    setFrameShape(Box);
    setFixedSize(SheetInches * PixelsPerSheetInch + QSize(2, 2) * frameWidth());
}

QRect PlacePreview::StampRect() const
{
    constexpr int Columns = 3;
    constexpr double PixelsPerDot = double(PixelsPerSheetInch) / records::BaseDpi;
    if (label_.Position < 0 || label_.Position >= Columns * Columns)
        return {};
    const QRect sheet = contentsRect();
    const QSize size = (MeasureLabel(label_) * PixelsPerDot).expandedTo({1, 1});
    const QSize room = sheet.size() - size;
    const QPoint place(room.width() * (label_.Position % Columns) / 2,
                       room.height() * (label_.Position / Columns) / 2);
    const QPointF shift(label_.XOffset * PixelsPerDot, -label_.YOffset * PixelsPerDot);
    return {sheet.topLeft() + place + shift.toPoint(), size};
}

void PlacePreview::paintEvent(QPaintEvent* event)
{
    {
        QPainter painter(this);
        painter.setClipRect(contentsRect());
        painter.fillRect(contentsRect(), Qt::white);
        if (const QRect stamp = StampRect(); !stamp.isNull()) {
            // A yellow frame turned over on white paper shows blue; the hatching is red on white.
            static const QBitmap Hatching = [] {
                static constexpr uchar Rows[] = {0x81, 0x42, 0x24, 0x18, 0x81, 0x42, 0x24, 0x18};
                return QBitmap::fromData({8, 8}, Rows, QImage::Format_Mono);
            }();
            painter.setBackgroundMode(Qt::OpaqueMode);
            painter.setBackground(Qt::white);
            painter.setPen(QColor(0, 0, 255));
            painter.setBrush(QBrush(QColor(255, 0, 0), Hatching));
            // From one pixel above and left of its corner.
            painter.drawRect(stamp.adjusted(-1, -1, -1, -1));
        }
    }
    QFrame::paintEvent(event);
}

} // namespace shopfloor::labels
