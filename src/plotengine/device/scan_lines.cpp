#include "plotengine/device/scan_lines.h"

#include "graphics/rolls/band_layout.h"
#include "platform/error.h"

namespace plotengine {

using records::BitmapHead;

ScanLines::ScanLines(platform::SharedMemory block, ScannerKind kind, std::size_t ringStart,
                     std::uint32_t ringSize)
    : block_(std::move(block)), kind_(kind), ring_(block_.Data().subspan(ringStart, ringSize))
{}

bool ScanLines::Collect(std::uint32_t ringFree)
{
    if (ringFree > ring_.size())
        throw platform::Error("The scanner reports data outside its memory.");
    const std::size_t end = ring_.size() - ringFree;
    const std::size_t before = pending_.size();
    if (end < position_) {
        pending_.insert(pending_.end(), ring_.begin() + position_, ring_.end());
        position_ = 0;
    }
    pending_.insert(pending_.end(), ring_.begin() + position_, ring_.begin() + end);
    position_ = end;
    received_ += pending_.size() - before;
    return pending_.size() != before;
}

BitmapHead ScanLines::TakeRows(int width, bool sheetEnded)
{
    const int rowBytes = BitmapHead::RowBytesFor(width);
    const bool woven = kind_ != ScannerKind::Copier;
    int count = static_cast<int>(pending_.size() / rowBytes);
    if (woven || !sheetEnded)
        count -= count % 2;
    const auto taken = pending_.begin() + std::ptrdiff_t{count} * rowBytes;
    rows_.assign(pending_.begin(), taken);
    pending_.erase(pending_.begin(), taken);

    const BitmapHead rows{width, count, rowBytes, rows_.data()};
    woven ? graphics::DeinterleaveBandRows(rows) : graphics::InvertBand(rows);
    return rows;
}

records::BandBitmap Halved(const BitmapHead& rows)
{
    // The four pixels that the eight of a byte become.
    const auto nibble = [](unsigned byte) {
        const unsigned white = byte & byte >> 1;
        return (white >> 3 & 8) | (white >> 2 & 4) | (white >> 1 & 2) | (white & 1);
    };
    records::BandBitmap halved(rows.width / 2, rows.height / 2);
    const BitmapHead& out = halved.Head();
    const int bytes = std::min(rows.rowBytes / 2, out.rowBytes);
    for (int y = 0; y < out.height; ++y) {
        const std::uint8_t* const in = rows.Row(2 * y);
        for (int x = 0; x < bytes; ++x)
            out.Row(y)[x] =
                static_cast<std::uint8_t>(nibble(in[2 * x]) << 4 | nibble(in[2 * x + 1]));
    }
    return halved;
}

} // namespace plotengine
