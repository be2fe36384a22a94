// The frames of the documents' windows. No desktop draws these, and Qt's own look their age.
#pragma once

#include <QProxyStyle>

namespace shopfloor::shell {

/// A flat title bar in the palette's colours, underlined while its window is the active one.
class WindowStyle final : public QProxyStyle {
public:
    explicit WindowStyle(QObject* parent);

    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget) const override;
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* data) const override;
};

} // namespace shopfloor::shell
