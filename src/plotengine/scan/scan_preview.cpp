#include "plotengine/scan/scan_preview.h"

#include <QImage>
#include <QPainter>

namespace plotengine {
namespace {

constexpr std::uint8_t White = 255;
/// So that the lines of one row cannot take a grey below 0.
constexpr int MostInkPerLine = 15;

} // namespace

void ScanPreview::Clear()
{
    greys_.clear();
    position_ = 0;
}

void ScanPreview::AddLine(platform::ByteView line)
{
    greys_.resize(std::size_t{Width} * (Height + 1));
    position_ %= Reduction * Height;
    const platform::ByteSpan row = Row(position_ / Reduction);
    const std::size_t columns = std::min(line.size() / 2, row.size());
    if (position_ % Reduction == 0) {
        std::ranges::fill(row.first(columns), White);
        std::ranges::fill(row.subspan(columns), 0);
        std::ranges::fill(Row(position_ / Reduction + 1), White);
    }
    for (std::size_t x = 0; x < columns; ++x) {
        const int ink = Reduction - std::popcount(line[2 * x]) - std::popcount(line[2 * x + 1]);
        row[x] -= std::min(ink, MostInkPerLine);
    }
    ++position_;
}

void ScanPreview::DrawPreview(QPainter& painter, int left, int top) const
{
    if (position_ == 0)
        return painter.fillRect(0, 0, Width, Height, Qt::black);
    const QRect shown = QRect(left, top, Width, Height) & QRect(0, 0, Width, Height);
    if (!shown.isEmpty())
        painter.drawImage(QPoint(),
                          QImage(greys_.data(), Width, Height, Width, QImage::Format_Grayscale8),
                          shown);
}

platform::ByteSpan ScanPreview::Row(int row)
{
    return std::span(greys_).subspan(static_cast<std::size_t>(row) * Width, Width);
}

} // namespace plotengine
