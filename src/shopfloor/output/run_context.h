// What the steps and the destination of one print run share.
#pragma once

#include "graphics/drawing/page.h"
#include "platform/message.h"
#include "shopfloor/output/print_request.h"
#include "shopfloor/output/run_monitor.h"
#include "shopfloor/output/tally.h"
#include "shopfloor/settings/working_values.h"

#include <vector>

namespace shopfloor::jobs {
class Job;
}

namespace shopfloor::output {

/// When it ends, the job's drawings are closed and the pages of layered documents let go.
class RunContext {
public:
    RunContext(shell::Station& station, jobs::Job& job, PrintRequest request,
               std::unique_ptr<PrintDisplay> display = nullptr);
    RunContext(const RunContext&) = delete;
    RunContext& operator=(const RunContext&) = delete;
    ~RunContext();

    shell::Station& GetStation() const { return station_; }
    jobs::Job& GetJob() const { return job_; }
    const PrintRequest& Request() const { return request_; }
    /// The run's own; `Sets` counts down.
    records::PrinterOptions& Options() { return options_; }
    /// The station's, as they were when the run began.
    const WorkingValues& Values() const { return values_; }
    RunMonitor& Monitor() { return monitor_; }
    Tally& GetTally() { return tally_; }

    bool GoesTo(records::Destination any) const { return HasAny(request_.destination, any); }
    /// The job's title, as printers and accounts take it.
    const std::string& JobName() const { return jobName_; }

    /// Converts a drawing of the job, or a banner, with its marked members, and returns an open
    /// copy of what is to be rendered. Throws when any of them cannot be printed.
    [[nodiscard]] records::Image Convert(records::Image& drawing);
    /// Converts only the drawing itself, which may add further pages to the job. A failure throws
    /// with the converter's code, and leaves the drawing so that it can be tried again.
    records::Image& ConvertAlone(records::Image& drawing);

    /// For rendering a sheet of the set that is under way.
    [[nodiscard]] graphics::PageOptions PageOptionsFor(const records::Image& drawing) const;

    /// The run has put a set into the print engine's hands.
    bool HandedOver = false;
    /// What the operator is told of drawings that reach beyond their paper, once for each.
    std::vector<platform::Message> CutDrawings;

private:
    shell::Station& station_;
    jobs::Job& job_;
    PrintRequest request_;
    records::PrinterOptions options_;
    WorkingValues values_;
    std::string jobName_;
    std::shared_ptr<const records::FillPatternTable> patterns_;
    RunMonitor monitor_;
    Tally tally_;
};

/// Marked for printing, with a copy to print, and of a format that is a drawing at all.
[[nodiscard]] bool IsPrintable(const records::StoredImage& drawing);

/// Gives the paper another resolution and keeps its size.
void SetPaperResolution(records::Image& drawing, int resolution);

} // namespace shopfloor::output
