#include "shopfloor/shell/ui/window_style.h"

#include <QApplication>
#include <QPainter>
#include <QStyleOptionTitleBar>

namespace shopfloor::shell {
namespace {

constexpr int TitlePadding = 14;
constexpr int TitleIndent = 6;
constexpr int FrameWidth = 3;
constexpr int Underline = 2;
constexpr int IconSide = 16;
constexpr int GlyphSide = 9;

QColor EdgeColour()
{
    return QApplication::palette().mid().color();
}

QRect Centred(int side, const QRect& area)
{
    return QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, {side, side}, area);
}

void DrawGlyph(QPainter& painter, QStyle::SubControl button, const QRect& area)
{
    const QRect box = Centred(GlyphSide, area);
    switch (button) {
    case QStyle::SC_TitleBarMinButton:
        return painter.drawLine(box.left(), box.center().y(), box.right(), box.center().y());
    case QStyle::SC_TitleBarMaxButton: return painter.drawRect(box.adjusted(0, 0, -1, -1));
    case QStyle::SC_TitleBarNormalButton:
        painter.drawLine(box.topLeft() + QPoint(2, 0), box.topRight());
        painter.drawLine(box.topRight(), box.bottomRight() - QPoint(0, 2));
        return painter.drawRect(box.adjusted(0, 2, -3, -1));
    default:
        painter.drawLine(box.topLeft(), box.bottomRight());
        painter.drawLine(box.bottomLeft(), box.topRight());
    }
}

} // namespace

WindowStyle::WindowStyle(QObject* parent) : QProxyStyle("Fusion")
{
    setParent(parent);
}

int WindowStyle::pixelMetric(PixelMetric metric, const QStyleOption* option,
                             const QWidget* widget) const
{
    if (metric == PM_TitleBarHeight && widget)
        return widget->fontMetrics().height() + TitlePadding;
    if (metric == PM_MdiSubWindowFrameWidth)
        return FrameWidth;
    return QProxyStyle::pixelMetric(metric, option, widget);
}

int WindowStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                           QStyleHintReturn* data) const
{
    if (hint == SH_WindowFrame_Mask)
        return 0;
    return QProxyStyle::styleHint(hint, option, widget, data);
}

void WindowStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                QPainter* painter, const QWidget* widget) const
{
    if (element != PE_FrameWindow)
        return QProxyStyle::drawPrimitive(element, option, painter, widget);
    painter->setPen(EdgeColour());
    painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
}

void WindowStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                     QPainter* painter, const QWidget* widget) const
{
    const auto* bar = qstyleoption_cast<const QStyleOptionTitleBar*>(option);
    if (control != CC_TitleBar || !bar)
        return QProxyStyle::drawComplexControl(control, option, painter, widget);

    const QPalette palette = QApplication::palette();
    const bool active = bar->state.testFlag(State_Active);
    const auto place = [&](SubControl part) { return subControlRect(control, bar, part, widget); };
    painter->save();
    painter->fillRect(bar->rect, active ? palette.base() : palette.window());
    painter->setPen(EdgeColour());
    painter->drawRect(bar->rect.adjusted(0, 0, -1, -1));
    if (active)
        painter->fillRect(bar->rect.adjusted(0, bar->rect.height() - Underline, 0, 0),
                          palette.highlight());

    bar->icon.paint(painter, Centred(IconSide, place(SC_TitleBarSysMenu)));
    painter->setPen(palette.windowText().color());
    QFont font = painter->font();
    font.setBold(active);
    painter->setFont(font);
    painter->drawText(place(SC_TitleBarLabel).adjusted(TitleIndent, 0, 0, 0),
                      Qt::AlignVCenter | Qt::TextSingleLine, bar->text);

    for (const SubControl button : {SC_TitleBarMinButton, SC_TitleBarNormalButton,
                                    SC_TitleBarMaxButton, SC_TitleBarCloseButton}) {
        const QRect area = place(button);
        if (!area.isValid())
            continue;
        if (bar->activeSubControls.testFlag(button) &&
            (bar->state & (State_MouseOver | State_Sunken)))
            painter->fillRect(area, palette.midlight());
        DrawGlyph(*painter, button, area);
    }
    painter->restore();
}

} // namespace shopfloor::shell
