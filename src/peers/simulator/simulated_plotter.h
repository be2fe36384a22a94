// A plotter whose sheets are TIFF files.
#pragma once

#include "peers/simulator/media_status.h"
#include "plotengine/device/plotter_device.h"
#include "records/device_job.h"

#include <map>

namespace peers {

struct PlotterOptions {
    /// `Marjel` (128), `Qyv` (16) or `Xerox` (2).
    records::Destination level = records::Destination::Marjel;
    std::vector<SimulatedRoll> rolls = {{14400}, {9600}};
    /// Gets "sheet-0001.tif" and so on, and a line for each in "sheets.txt".
    std::string folder = {};
    /// A page that needs more is taken in bands.
    std::size_t memory = 64 << 20;
    /// Counted from 1. That page is lost, and all after it until the engine has noticed.
    int jamAtPage = 0;
    /// Before that page the plotter asks to stop, until its job is cleared.
    int stopAtPage = 0;
    /// False: pages come out, but are never reported finished, as if they were still being cut.
    bool reportsFinished = true;
};

struct PrintedSheet {
    std::string file;
    records::JOB2 job; ///< As it was handed over.
};

class SimulatedPlotter {
public:
    explicit SimulatedPlotter(PlotterOptions options);

    [[nodiscard]] records::Destination Level() const { return options_.level; }
    [[nodiscard]] platform::Bytes MediaStatus() const;
    [[nodiscard]] std::uint32_t StatusMemory() const { return statusMemory_.handle; }
    [[nodiscard]] const plotengine::FinishedJobs& Finished() const { return finished_; }
    [[nodiscard]] const std::vector<PrintedSheet>& Sheets() const { return sheets_; }

    // Each opener has a page of its own under way. A call out of turn throws.
    void GetBuffer(int opener, records::JOB2& job);
    void HandOver(int opener, const records::JOB2& job);
    void FollowBand(int opener, records::JOB2& job);
    void ClearJob(int opener);
    void DropPage(int opener) { pages_.erase(opener); }

private:
    struct Page {
        platform::DeviceMemory memory;
        records::JOB2 request;
        std::optional<records::JOB2> job = {};
        platform::Bytes rows = {};
        std::size_t bands = 0;
    };

    void TakeBand(Page& page, std::size_t length) const;
    void Print(int opener);
    void Save(Page& page);

    PlotterOptions options_;
    platform::DeviceMemory statusMemory_;
    plotengine::PlotterStatusWord status_;
    std::map<int, Page> pages_;
    int pagesTaken_ = 0;
    plotengine::FinishedJobs finished_{};
    std::vector<PrintedSheet> sheets_;
    int lastFileNumber_ = 0;
};

} // namespace peers
