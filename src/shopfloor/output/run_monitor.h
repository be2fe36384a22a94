// Tells the operator and other processes how far a print run is, and hears their wish to stop it.
#pragma once

#include "platform/clock.h"
#include "platform/progress.h"
#include "records/device_status_block.h"
#include "records/media.h"

#include <memory>

namespace records {
struct StoredImage;
}

namespace shopfloor::shell {
class Station;
}

namespace shopfloor::output {

/// Each outranks those before it.
enum class StopRequest { None, PauseAfterSet, Pause, Cancel };

struct RunStatus {
    records::DeviceStatusBlock block;
    records::Media media = records::Media::None;
    int setNumber = 1;
};

/// The progress window.
class PrintDisplay {
public:
    virtual ~PrintDisplay() = default;

    /// Lets waiting window messages run, and says what the operator has asked for so far.
    virtual StopRequest Show(const RunStatus& status) = 0;
};

class RunMonitor final : public platform::Progress {
public:
    static constexpr int RasterisingPhase = 0;
    static constexpr int StartingPhase = 4;

    /// `display` may be null.
    RunMonitor(shell::Station& station, std::unique_ptr<PrintDisplay> display);
    ~RunMonitor() override { Close(); }

    void FillStatusBlockForRun(const std::string& jobName, records::Destination destination,
                               int sets, int sheetsPerSet);
    /// Sizes are in 1/400 inch; `roll` as in the status block.
    void BeginSheet(const records::StoredImage& drawing, int width, int length, int copies,
                    int roll = records::DeviceStatusBlock::StreamRoll);
    void SheetDone();
    void SetDone();
    /// For a run in which the printer, or a single pass, has made all the sets.
    void AllSetsDone();
    /// Closes the window, and shows the station as idle.
    void Close();

    /// False when the run is to stop now.
    [[nodiscard]] bool ReportPrintProgress(int phase);
    bool Report(const platform::ProgressState&) override;
    /// Waits, and goes on reporting. Throws platform::Cancelled when the run is to stop.
    void Wait(std::chrono::milliseconds time, int phase = RasterisingPhase);

    void Request(StopRequest request) { request_ = std::max(request_, request); }
    [[nodiscard]] StopRequest Requested() const { return request_; }
    [[nodiscard]] const RunStatus& Status() const { return status_; }

private:
    void UpdateTimes();

    shell::Station& station_;
    std::unique_ptr<PrintDisplay> display_;
    RunStatus status_;
    platform::TimePoint start_ = platform::Now();
    StopRequest request_ = StopRequest::None;
    bool published_ = false;
};

} // namespace shopfloor::output
