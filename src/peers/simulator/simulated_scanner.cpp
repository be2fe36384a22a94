#include "peers/simulator/simulated_scanner.h"

#include "graphics/drawing/band_loop.h"
#include "graphics/rolls/band_layout.h"
#include "platform/error.h"
#include "plotengine/device/plotter_device.h"

namespace peers {

using plotengine::ScannerKind;
using plotengine::ScannerState;
using records::SCAN_DEVICE_STATUS;

SCAN_DEVICE_STATUS DefaultPanel()
{
    SCAN_DEVICE_STATUS panel;
    panel.AutomaticLength = true;
    panel.SizeMode = 1;
    panel.OutputMode = 2;
    panel.FileType = 1;
    panel.TiffCompression = 3;
    panel.Resolution = 3;
    panel.Percentage = 1000;
    return panel;
}

SimulatedScanner::SimulatedScanner(ScannerOptions options)
    : kind_(options.kind),
      ringSize_(kind_ == ScannerKind::Copier ? options.ringSize : plotengine::FixedScanRingSize)
{
    constexpr std::uint32_t SmallestRing = 16'384;
    if (ringSize_ < SmallestRing)
        throw platform::Error("The scanner's ring needs at least 16384 bytes.");
}

void SimulatedScanner::Feed(const std::string& path, const SCAN_DEVICE_STATUS& panel)
{
    const records::Image drawing = graphics::DrawingOfFile(path);
    graphics::Page page(graphics::PaperView(drawing));
    page.Add(drawing);
    const records::BandBitmap picture = graphics::RenderBitmap(page);
    const records::BitmapHead rows = graphics::PrepareBandForDevice(
        picture.Head(),
        kind_ == ScannerKind::Copier ? records::Destination::Marjel : records::Destination::Qyv,
        static_cast<int>(kind_ == ScannerKind::Copier ? kind_ : ScannerKind::Halving));
    originals_.push_back({panel, platform::ToBytes(rows.Bytes())});
    originals_.back().panel.ScannedWidth = rows.width;
}

void SimulatedScanner::GetBuffer(records::SCAN_BUFFER_REQUEST& request)
{
    if (!block_)
        block_.emplace(plotengine::PlotterDeviceName, ScanRingStart(kind_) + ringSize_);
    request.Answer = block_->handle;
    request.HalfBandLength = ringSize_;
}

void SimulatedScanner::StartSheet()
{
    started_ = block_.has_value();
    delivered_ = 0;
}

SCAN_DEVICE_STATUS SimulatedScanner::Poll()
{
    const bool scanning = started_ && !originals_.empty();
    SCAN_DEVICE_STATUS status = scanning ? originals_.front().panel : DefaultPanel();
    if (scanning)
        Deliver(originals_.front().lines);
    if (status.State() == 0)
        status.StateWord |=
            static_cast<std::uint32_t>(scanning ? ScannerState::Scanning : ScannerState::Empty);
    status.StateWord |= SCAN_DEVICE_STATUS::ValidMark;
    status.RingFree = ringSize_ - delivered_ % ringSize_;
    return status;
}

void SimulatedScanner::Deliver(platform::ByteView lines)
{
    // A caller may poll twice before it reads, and must still find all that came.
    const std::size_t end = std::min(lines.size(), delivered_ + ringSize_ / 3);
    const platform::ByteSpan ring = block_->block.Data().subspan(ScanRingStart(kind_));
    while (delivered_ < end) {
        const std::size_t at = delivered_ % ringSize_;
        const std::size_t count = std::min(end - delivered_, ringSize_ - at);
        std::copy_n(&lines[delivered_], count, &ring[at]);
        delivered_ += count;
    }
}

void SimulatedScanner::EndSheet()
{
    if (delivered_ > 0)
        originals_.pop_front();
    started_ = false;
    delivered_ = 0;
}

} // namespace peers
