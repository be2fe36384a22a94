#include "peers/simulator/device_simulator.h"

namespace peers {
namespace {

namespace Call = plotengine::DeviceCall;
using graphics::PlotterControl;
using records::Destination;
using records::JOB2;

/// The main program asks for a sheet to scan, and ends it, with a record of no copies, the
/// scanner's whole ring and no flags; a page of the plotter has a copy, and its own size.
bool AsksForSheet(const JOB2& job)
{
    constexpr std::uint32_t RingRows = 35'200;
    constexpr std::uint32_t RingRowBytes = 1800;
    return job.Copies == 0 && job.Flags == records::DeviceJobFlags::None &&
           job.Length == RingRows && job.BytesPerLine == RingRowBytes;
}

/// As much of `answer` as the caller has room for.
std::size_t Return(platform::ByteView answer, platform::ByteSpan buffer)
{
    const std::size_t count = std::min(answer.size(), buffer.size());
    std::copy_n(answer.begin(), count, buffer.begin());
    return count;
}

} // namespace

DeviceSimulator::DeviceSimulator(PlotterOptions plotter, ScannerOptions scanner)
    : plotter_(std::move(plotter)), scanner_(scanner), server_(plotengine::PlotterDeviceName, *this)
{}

void DeviceSimulator::Feed(const std::string& path, const records::SCAN_DEVICE_STATUS& panel)
{
    const std::scoped_lock lock(mutex_);
    scanner_.Feed(path, panel);
}

std::vector<PrintedSheet> DeviceSimulator::Sheets() const
{
    const std::scoped_lock lock(mutex_);
    return plotter_.Sheets();
}

std::optional<std::size_t> DeviceSimulator::Control(int opener, std::uint32_t code,
                                                    platform::ByteSpan buffer)
{
    const std::scoped_lock lock(mutex_);
    switch (code) {
    case Call::ProbeInterface: return plotter_.Level() == Destination::Marjel ? buffer.size() : 0;
    case Call::ReadScanStatus:
        // The short form is also the second probe, which must not move another caller's sheet.
        if (buffer.size() == plotengine::ScannerProbeSize && scanning_ != opener)
            return plotter_.Level() == Destination::Xerox ? 0 : buffer.size();
        // The main program reads the whole record of its own once a sheet starts, then the short
        // form of it; the engine reads its larger one.
        if (buffer.size() == records::SCANNER_STATUS::StoredSize)
            return Return(Encode(scanner_.PollScanner(false)), buffer);
        if (buffer.size() == records::SCANNER_STATUS::ShortSize)
            return Return(Encode(scanner_.PollScanner(true)), buffer);
        return Return(Encode(scanner_.Poll()), buffer);
    case PlotterControl::ReadStatus: {
        const std::size_t count = Return(plotter_.MediaStatus(), buffer);
        scanner_.TellUnits(buffer.first(count));
        return count;
    }
    case PlotterControl::ClearJob: plotter_.ClearJob(opener); return 0;
    case Call::GetPlotterMemory:
        return Return(platform::ByteWriter().U32(plotter_.StatusMemory()).View(), buffer);
    case Call::GetJobIds: {
        platform::ByteWriter numbers;
        for (const std::uint16_t number : plotter_.Finished())
            numbers.U16(number);
        return Return(numbers.View(), buffer);
    }
    case Call::GetBuffer:
    case Call::HandOver:
    case Call::FollowBand:
    case Call::StartScan:
    case Call::EndCopierScan:
        return Return(Encode(OnJob(opener, code, records::Decode<JOB2>(buffer))), buffer);
    case Call::EndScanRun: scanner_.EndSheet(); return 0;
    case Call::ReleasePlotterMemory:
    case Call::ClearPrintManager:
    case Call::ShowSheetText:
    case Call::ShowNextFileName: return 0;
    default: return std::nullopt;
    }
}

JOB2 DeviceSimulator::OnJob(int opener, std::uint32_t code, JOB2 job)
{
    if (code == Call::StartScan) {
        scanning_ = opener;
        scanner_.StartSheet();
    } else if (code == Call::EndCopierScan ||
               HasAny(job.Flags, records::DeviceJobFlags::ScanSheet)) {
        code == Call::GetBuffer ? scanner_.GetBuffer(job) : scanner_.EndSheet();
    } else if (code == Call::HandOver && scanning_ == opener && AsksForSheet(job)) {
        // The main program ends its sheet so, without the engine's mark. The engine may start a
        // sheet and meanwhile hand over a page of copies through the same opener.
        scanning_.reset();
        scanner_.EndSheet();
    } else if (code == Call::GetBuffer && AsksForSheet(job)) {
        scanner_.WaitForSheet(job);
    } else if (code == Call::GetBuffer) {
        plotter_.GetBuffer(opener, job);
    } else if (code == Call::HandOver) {
        plotter_.HandOver(opener, job);
    } else {
        plotter_.FollowBand(opener, job);
    }
    return job;
}

void DeviceSimulator::Closed(int opener)
{
    const std::scoped_lock lock(mutex_);
    plotter_.DropPage(opener);
    if (scanning_ == opener)
        scanning_.reset();
}

} // namespace peers
