#include "shopfloor/scan/ui/real_time_view.h"

#include <QEvent>
#include <QPainter>

#include <bit>
#include <cstring>

namespace shopfloor::scan {
namespace {

constexpr int NarrowestBuffer = 1024;

int BufferWidth(int frameWidth)
{
    return (std::max(frameWidth, NarrowestBuffer) + 31) / 32 * 32;
}

} // namespace

RealTimeView::RealTimeView(QWidget& frame, bool grey) : QWidget(&frame), frame_(frame), grey_(grey)
{
    setObjectName("realTimeView");
    setAttribute(Qt::WA_OpaquePaintEvent);
    const QSize size(BufferWidth(frame.width()), std::max(frame.height(), 1));
    if (grey) {
        buffer_ = QImage(size, QImage::Format_Indexed8);
        QList<QRgb> palette;
        for (int i = 0; i < 256; ++i)
            palette.push_back(qRgb(i, i, i));
        buffer_.setColorTable(palette);
        buffer_.fill(255);
    } else {
        buffer_ = QImage(size, QImage::Format_Mono);
        buffer_.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
        buffer_.fill(1);
    }
    setGeometry(frame.rect());
    frame.installEventFilter(this);
    raise();
    show();
}

void RealTimeView::Clear()
{
    buffer_.fill(grey_ ? 255 : 1);
    sheetWidth_ = 0;
    gathered_ = filled_ = 0;
    update();
}

void RealTimeView::AddRows(const ViewRows& rows)
{
    if (rows.width <= 0)
        return;
    if (rows.width != sheetWidth_) {
        sheetWidth_ = rows.width;
        factor_ = std::max(1, (rows.width + buffer_.width() - 1) / buffer_.width());
        ink_.assign(std::size_t(buffer_.width()), 0);
        gathered_ = 0;
    }
    const int height = rows.Height();
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = rows.bits.data() + std::ptrdiff_t(y) * rows.rowBytes;
        for (int byte = 0; byte < (rows.width + 7) / 8; ++byte) {
            std::uint8_t ink = static_cast<std::uint8_t>(~row[byte]);
            if (byte == rows.width / 8)
                ink &= static_cast<std::uint8_t>(0xFF00 >> (rows.width % 8));
            while (ink) {
                const int bit = std::countl_zero(ink);
                ++ink_[std::size_t((byte * 8 + bit) / factor_)];
                ink &= static_cast<std::uint8_t>(~(0x80 >> bit));
            }
        }
        if (++gathered_ == factor_)
            EmitRow();
    }
    update();
}

void RealTimeView::EmitRow()
{
    const int height = buffer_.height();
    int y = filled_;
    if (filled_ == height) {
        // Full: everything moves up by a row.
        std::memmove(buffer_.bits(), buffer_.bits() + buffer_.bytesPerLine(),
                     std::size_t(buffer_.bytesPerLine()) * (height - 1));
        y = height - 1;
    } else {
        ++filled_;
    }
    const int block = factor_ * factor_;
    for (int x = 0; x < buffer_.width(); ++x) {
        const int ink = ink_[std::size_t(x)];
        if (grey_)
            buffer_.scanLine(y)[x] =
                static_cast<std::uint8_t>(255 - 255 * std::min(ink, block) / block);
        else
            buffer_.setPixel(x, y, ink > 0 ? 0 : 1); // a thin line stays seen
    }
    std::ranges::fill(ink_, 0);
    gathered_ = 0;
}

void RealTimeView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    const double scale = double(width()) / buffer_.width();
    painter.drawImage(QRectF(0, 0, width(), buffer_.height() * scale), buffer_);
}

bool RealTimeView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &frame_ && event->type() == QEvent::Resize)
        setGeometry(frame_.rect());
    return QWidget::eventFilter(watched, event);
}

} // namespace shopfloor::scan
