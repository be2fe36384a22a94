#include "shopfloor/output/run_monitor.h"

#include "platform/error.h"
#include "records/stored_image.h"
#include "shopfloor/shell/station.h"

#include <thread>

namespace shopfloor::output {
namespace {

using namespace std::chrono_literals;
using records::DeviceStatusBlock;

constexpr int Parts = 24;
constexpr int StartUpSeconds = 3;
constexpr auto WaitingStep = 50ms;

std::string DurationText(std::int64_t seconds)
{
    return fmt::format("{:02}:{:02}:{:02}", seconds / 3600, seconds / 60 % 60, seconds % 60);
}

std::string ClockText(platform::TimePoint time)
{
    return platform::FormatTime(platform::ToLocal(time), "%H:%M:%S");
}

} // namespace

RunMonitor::RunMonitor(shell::Station& station, std::unique_ptr<PrintDisplay> display)
    : station_(station), display_(std::move(display))
{}

void RunMonitor::FillStatusBlockForRun(const std::string& jobName, records::Destination destination,
                                       int sets, int sheetsPerSet)
{
    DeviceStatusBlock& block = status_.block = {};
    block.Phase = StartingPhase;
    block.JobName = jobName;
    block.Destination = destination;
    block.Sets = block.SetsLeft = sets;
    block.SheetsPerSet = sheetsPerSet;
    block.TotalSheets = sets * sheetsPerSet;
    block.Roll = DeviceStatusBlock::StreamRoll;
    block.StartTime = ClockText(start_);
    UpdateTimes();
    // This also drops a request that came too late for the run before.
    station_.SetDeviceStatus(block);
    published_ = true;
}

void RunMonitor::BeginSheet(const records::StoredImage& drawing, int width, int length, int copies,
                            int roll)
{
    DeviceStatusBlock& block = status_.block;
    status_.media = drawing.Media;
    block.FileName = drawing.FileName;
    block.Width = width;
    block.Length = length;
    block.Copies = std::max(copies, 1);
    block.Roll = roll;
    // Shown at once, since a question about the sheet may follow before any progress. A request
    // to stop is kept for the next check.
    static_cast<void>(ReportPrintProgress(block.Phase));
}

void RunMonitor::SheetDone()
{
    ++status_.block.SheetsDoneInSet;
    ++status_.block.TotalDone;
}

void RunMonitor::SetDone()
{
    DeviceStatusBlock& block = status_.block;
    block.SetsLeft = std::max(block.Sets - ++block.SetsDone, 0);
    block.SheetsDoneInSet = 0;
    ++status_.setNumber;
}

void RunMonitor::AllSetsDone()
{
    DeviceStatusBlock& block = status_.block;
    block.SetsDone = block.Sets;
    block.SetsLeft = 0;
    block.SheetsDoneInSet = block.SheetsPerSet;
    block.TotalDone = block.TotalSheets;
}

void RunMonitor::Close()
{
    display_.reset();
    if (!std::exchange(published_, false))
        return;
    UpdateTimes();
    status_.block.Phase = DeviceStatusBlock::IdlePhase;
    station_.SetDeviceStatus(status_.block);
}

bool RunMonitor::ReportPrintProgress(int phase)
{
    if (published_) {
        const DeviceStatusBlock shared = station_.DeviceStatus();
        if (shared.CancelRequested || shared.PauseRequested)
            Request(shared.CancelRequested ? StopRequest::Cancel : StopRequest::Pause);
        status_.block.Phase = phase;
        UpdateTimes();
        station_.SetDeviceStatus(status_.block);
    }
    if (display_)
        Request(display_->Show(status_));
    return request_ < StopRequest::Pause;
}

bool RunMonitor::Report(const platform::ProgressState&)
{
    return ReportPrintProgress(RasterisingPhase);
}

void RunMonitor::Wait(std::chrono::milliseconds time, int phase)
{
    for (;; time -= WaitingStep) {
        if (!ReportPrintProgress(phase))
            throw platform::Cancelled();
        if (time <= 0ms)
            return;
        std::this_thread::sleep_for(std::min(time, WaitingStep));
    }
}

void RunMonitor::UpdateTimes()
{
    DeviceStatusBlock& block = status_.block;
    const platform::TimePoint now = platform::Now();
    const std::int64_t elapsed = std::max<std::int64_t>((now - start_) / 1s, 0);
    const int total = std::max({block.TotalSheets, block.TotalDone, 1});
    block.CurrentTime = ClockText(now);
    block.ElapsedTime = DurationText(elapsed);
    block.PartsDone = static_cast<int>(std::int64_t{Parts} * block.TotalDone / total);
    block.PartsRemaining = Parts - block.PartsDone;
    // Before the first sheet there is nothing to go by.
    block.RemainingTime = block.TotalDone == 0
                              ? std::string()
                              : DurationText((elapsed + StartUpSeconds) *
                                             (total - block.TotalDone) / block.TotalDone);
}

} // namespace shopfloor::output
