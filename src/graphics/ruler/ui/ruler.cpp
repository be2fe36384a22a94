#include "graphics/ruler/ui/ruler.h"

#include "uistrings/viewer.h"

#include <QPainter>

#include <algorithm>
#include <limits>

namespace graphics {

CRuler::CRuler(Qt::Orientation orientation, QWidget* parent)
    : QWidget(parent), orientation_(orientation)
{
    const bool horizontal = orientation == Qt::Horizontal;
    setObjectName(horizontal ? "horizontalRuler" : "verticalRuler");
    setAccessibleName(
        QString::fromStdString((horizontal ? msg::HorizontalRuler() : msg::VerticalRuler()).text));
    QFont small = font();
    small.setPixelSize(10);
    setFont(small);
}

void CRuler::Layout(const RulerScale& scale, int zero)
{
    scale_ = scale;
    zero_ = zero;
    update();
}

void CRuler::CountDownwards(bool downwards)
{
    downwards_ = downwards;
    update();
}

void CRuler::SetMark(std::optional<int> position)
{
    mark_ = position;
    update();
}

int CRuler::TickLength(int index) const
{
    return index % scale_.ticksPerLabel == 0
               ? Thickness
               : scale_.MinorTickLength(index, orientation_ == Qt::Vertical);
}

void CRuler::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().base());

    // Both rulers are drawn as one that counts to the right; only the side of the view differs.
    const bool horizontal = orientation_ == Qt::Horizontal;
    const int length = horizontal ? width() : height();
    const auto along = [&](int position) { return horizontal ? position : length - 1 - position; };
    if (!horizontal)
        painter.translate(0, length), painter.rotate(-90);
    const auto tick = [&](int at, int size, const QColor& colour) {
        painter.fillRect(at, horizontal ? 0 : Thickness - size, 1, size, colour);
    };

    const QColor line = palette().color(QPalette::Dark);
    painter.fillRect(0, horizontal ? 0 : Thickness - 1, length, 1, line);
    painter.setPen(palette().color(QPalette::Text));
    const int zero = along(zero_);
    const int spacing = scale_.tickSpacing;
    // The figures are longest at the ends of the ruler, the farthest from its zero.
    const auto labelWidth = [&](int distance) {
        return painter.fontMetrics().horizontalAdvance(
            QString::fromStdString(scale_.Label(distance)));
    };
    const int stride = scale_.LabelStride(std::max(labelWidth(-zero), labelWidth(length - zero)));
    int labelsEnd = std::numeric_limits<int>::min() / 2;
    for (int index = -zero / spacing - scale_.ticksPerLabel; zero + index * spacing < length;
         ++index) {
        const int at = zero + index * spacing;
        tick(at, TickLength(index), line);
        // A label whose tick lies before the ruler would show only its last digits.
        if (index % stride != 0 || at < 0)
            continue;
        const QString label =
            QString::fromStdString(scale_.Label(downwards_ ? zero - at : at - zero));
        const int width = painter.fontMetrics().horizontalAdvance(label);
        // A label that would run past the far end ends there instead, unless that puts it onto
        // the label before.
        const int left = std::min(at + RulerScale::LabelInset, length - 1 - width);
        if (left < labelsEnd + RulerScale::LabelInset)
            continue;
        painter.drawText(left, horizontal ? Thickness - 3 : 10, label);
        labelsEnd = left + width;
    }
    if (mark_)
        tick(along(*mark_), Thickness, palette().color(QPalette::Highlight));
}

} // namespace graphics
