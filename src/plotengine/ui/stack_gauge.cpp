#include "plotengine/ui/stack_gauge.h"

#include <QPainter>

namespace plotengine {
namespace {

constexpr int Step = 5;
constexpr int LastFrame = 7;
constexpr int SheetDepth = 14;
constexpr int Margin = 4;
constexpr int FrameMilliseconds = 40;
constexpr int LongestCaption = 10;

} // namespace

CStackGauge::CStackGauge(QWidget* parent) : QWidget(parent)
{
    setMinimumSize(sizeHint());
    animation_.setInterval(FrameMilliseconds);
    connect(&animation_, &QTimer::timeout, this, &CStackGauge::Animate);
}

void CStackGauge::SetLevels(int left, int right)
{
    left_ = std::clamp(left, 0, MaxLevel);
    right = std::clamp(right, 0, MaxLevel);
    if (std::exchange(right_, right) != right) {
        frame_ = 1;
        animation_.start();
    }
    update();
}

void CStackGauge::SetCaptions(const QString& left, const QString& right)
{
    leftCaption_ = left.left(LongestCaption);
    rightCaption_ = right.left(LongestCaption);
    setAccessibleDescription(QString("%1 to do, %2 done").arg(leftCaption_, rightCaption_));
    update();
}

void CStackGauge::Animate()
{
    frame_ = frame_ == 0 || frame_ == LastFrame ? 0 : frame_ + 1;
    if (frame_ == 0)
        animation_.stop();
    update();
}

QSize CStackGauge::sizeHint() const
{
    return {2 * (fontMetrics().horizontalAdvance("00:00:00") + 3 * Margin),
            (MaxLevel + LastFrame) * Step + SheetDepth + fontMetrics().height() + 2 * Margin};
}

void CStackGauge::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect column(0, 0, width() / 2, height());
    DrawPile(painter, column, left_, 0, palette().color(QPalette::Base), leftCaption_);
    DrawPile(painter, column.translated(column.width(), 0), right_,
             frame_ == 0 ? 0 : LastFrame - frame_,
             palette().color(QPalette::Highlight).lighter(150), rightCaption_);
}

void CStackGauge::DrawPile(QPainter& painter, const QRect& column, int level, int drop,
                           const QColor& colour, const QString& caption) const
{
    const int floor = column.bottom() - fontMetrics().height() - 2 * Margin;
    const int left = column.left() + Margin;
    const int right = column.right() - Margin;
    const QPolygon sheet({{left, floor},
                          {left + SheetDepth, floor - SheetDepth},
                          {right, floor - SheetDepth},
                          {right - SheetDepth, floor}});

    painter.setPen(palette().color(QPalette::Dark));
    painter.setBrush(palette().color(QPalette::Mid));
    painter.drawPolygon(sheet);
    painter.setBrush(colour);
    for (int step = 1; step <= level; ++step)
        painter.drawPolygon(sheet.translated(0, -Step * (step == level ? step + drop : step)));

    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(column, Qt::AlignHCenter | Qt::AlignBottom, caption);
}

} // namespace plotengine
