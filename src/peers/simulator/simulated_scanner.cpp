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
      ringSize_(kind_ == ScannerKind::Copier ? options.ringSize : plotengine::FixedScanRingSize),
      metric_(options.metric),
      wideMetricRoll_(options.wideMetricRoll)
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

SimulatedScanner::Ring& SimulatedScanner::RingOf(std::optional<Ring>& ring, std::size_t start,
                                                 std::size_t size)
{
    if (!ring)
        ring.emplace(platform::DeviceMemory(plotengine::PlotterDeviceName, start + size), start,
                     size);
    return *ring;
}

void SimulatedScanner::GetBuffer(records::SCAN_BUFFER_REQUEST& request)
{
    ring_ = &RingOf(engineRing_, ScanRingStart(kind_), ringSize_);
    request.Answer = ring_->memory.handle;
    request.HalfBandLength = ringSize_;
}

void SimulatedScanner::WaitForSheet(records::SCAN_BUFFER_REQUEST& request)
{
    // The main program's rows always start here, in a ring of the fixed size.
    constexpr std::size_t MainRingStart = 36'008;
    if (originals_.empty()) {
        request.Answer = records::JOB2::NoBuffer;
        return;
    }
    ring_ = &RingOf(mainRing_, MainRingStart, plotengine::FixedScanRingSize);
    request.Answer = ring_->memory.handle;
}

void SimulatedScanner::StartSheet()
{
    started_ = ring_ != nullptr;
    delivered_ = 0;
}

SCAN_DEVICE_STATUS SimulatedScanner::Poll()
{
    if (started_ && !originals_.empty())
        Deliver(originals_.front().lines);
    return Status();
}

SCAN_DEVICE_STATUS SimulatedScanner::Status() const
{
    const bool scanning = started_ && !originals_.empty();
    SCAN_DEVICE_STATUS status = scanning ? originals_.front().panel : DefaultPanel();
    if (status.State() == 0)
        status.StateWord |=
            static_cast<std::uint32_t>(scanning ? ScannerState::Scanning : ScannerState::Empty);
    status.StateWord |= SCAN_DEVICE_STATUS::ValidMark;
    status.RingFree =
        static_cast<std::uint32_t>(started_ ? ring_->size - delivered_ % ring_->size : ringSize_);
    return status;
}

records::SCANNER_STATUS SimulatedScanner::PollScanner(bool moveOn)
{
    const SCAN_DEVICE_STATUS polled = moveOn ? Poll() : Status();
    records::SCANNER_STATUS status;
    status.RingFree = polled.RingFree;
    status.StateWord = polled.StateWord;
    status.SheetWidth = polled.ScannedWidth;
    status.TrimLength = polled.TrailingMargin;
    status.SizeMode = polled.SizeMode;
    status.FixedWidth = polled.FixedWidth;
    status.FixedLength = polled.FixedLength;
    status.AutomaticLength = polled.AutomaticLength;
    status.Percentage = polled.Percentage;
    return status;
}

void SimulatedScanner::TellUnits(platform::ByteSpan rollAnswer) const
{
    constexpr std::size_t System = 51, Units = 52, Model = 54, WideRoll = 55;
    constexpr std::uint8_t Inches = 2, Millimetres = 1, KnowsUnits = 2;
    if (rollAnswer.size() <= WideRoll)
        return;
    rollAnswer[System] = rollAnswer[Units] = metric_ ? Millimetres : Inches;
    rollAnswer[Model] = KnowsUnits;
    rollAnswer[WideRoll] = wideMetricRoll_ ? 1 : 0;
}

void SimulatedScanner::Deliver(platform::ByteView lines)
{
    // A caller may poll twice before it reads, and must still find all that came.
    const std::size_t size = ring_->size;
    const std::size_t end = std::min(lines.size(), delivered_ + size / 3);
    const platform::ByteSpan ring = ring_->memory.block.Data().subspan(ring_->start, size);
    while (delivered_ < end) {
        const std::size_t at = delivered_ % size;
        const std::size_t count = std::min(end - delivered_, size - at);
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
