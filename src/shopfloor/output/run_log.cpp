#include "shopfloor/output/run_log.h"

#include "platform/error.h"
#include "platform/files.h"
#include "platform/text.h"
#include "shopfloor/jobs/job.h"
#include "shopfloor/output/set_loop.h"
#include "shopfloor/shell/outputs.h"

#include <algorithm>
#include <cmath>
#include <ranges>

namespace shopfloor::output {
namespace {

using records::Destination;

struct SetsAndSheets {
    int sets;
    int sheets;
};

SetsAndSheets CountRun(RunContext& run, const RunCounts& counts)
{
    const records::PrinterOptions& options = run.Options();
    const int orderedSets = counts.sets;
    const int mostCopies = counts.mostCopies;
    const int counted = run.GetTally().Accounting().Record().NumberOfSheets;
    const int setsDone = std::max(counts.setsDone, 1);
    const bool raster = run.GoesTo(Destination::RasterFile);
    const int perSet =
        raster ? counted / std::max(counts.stopped ? setsDone : orderedSets, 1)
               : static_cast<int>(std::lround(static_cast<double>(counts.handedOver) / setsDone));

    if (run.GoesTo(Destination::Controller))
        return {orderedSets, counts.handedOver};
    if (shell::WritesFiles(options, run.Request().destination))
        return {1, counts.handedOver};
    if (UsesPrinterSetMemory(options, run.Request().destination))
        return {options.UseCopiesField ? mostCopies : orderedSets, counts.handedOver};
    if (!options.UseCopiesField) {
        if (run.GoesTo(Destination::PostScript | Destination::Wuq))
            return {orderedSets, counts.handedOver};
        if (options.DigitalCollation)
            return {setsDone, perSet};
        return counts.stopped ? SetsAndSheets{1, counted} : SetsAndSheets{orderedSets, perSet};
    }
    if (run.Values().Log.WuqLogging)
        return {mostCopies, perSet};
    if (!options.DigitalCollation && run.GoesTo(Destination::Xerox | Destination::Qyv))
        return {mostCopies, counted};
    return {1, counted};
}

std::set<const records::StoredImage*> PrintedDrawings(RunContext& run)
{
    std::set<const records::StoredImage*> printed;
    for (const OutputSheet& sheet : run.GetTally().Delivered())
        printed.insert(sheet.drawing);
    return printed;
}

void NameProject(records::JobHeader& header, const std::string& name)
{
    constexpr std::size_t LongestProject = 79;
    if (header.Project.empty())
        header.Project = platform::CutUtf8(name, LongestProject);
}

} // namespace

std::vector<const records::StoredImage*> JobLogDrawings(const jobs::Job& job)
{
    std::vector<const records::StoredImage*> all;
    for (const auto& drawing : job.Drawings())
        all.push_back(drawing.get());
    return all;
}

void LogRun(RunContext& run, const RunCounts& counts)
{
    if (run.GetTally().Delivered().empty())
        return;
    jobs::Job& job = run.GetJob();
    StampLastPrintTime(job, job.Path());
    // The print engine keeps the books of the network plotter.
    if (run.GoesTo(Destination::NetworkPlotter))
        return;

    const auto [sets, sheets] = CountRun(run, counts);
    logs::AccountingCollection& accounting = run.GetTally().Accounting();
    // A set that went whole to the print host is billed there, with its sheets; but the host
    // keeps no books of what it hands to the printer controller, which this row stands for and
    // which the controller's own job log entries are tied to.
    const auto& delivered = run.GetTally().Delivered();
    if (run.GoesTo(Destination::Controller) ||
        std::ranges::any_of(delivered, [](const OutputSheet& sheet) { return sheet.width > 0; }))
        accounting.AcctApplySetCount(sets, sheets);
    accounting.AddJob({.drawings = JobLogDrawings(job),
                       .jobPath = job.Title(),
                       .sets = sets,
                       .cameOut = PrintedDrawings(run)});
}

void StampLastPrintTime(jobs::Job& job, const std::string& projectName)
{
    const platform::SystemTime now = platform::LocalNow();
    job.Header.PrintTime = {now.year, now.month,  now.dayOfWeek, now.day,
                            now.hour, now.minute, now.second,    now.milliseconds};
    NameProject(job.Header, projectName);
    if (job.Path().empty() || !platform::FileExists(job.Path()))
        return;
    platform::Guarded([&] {
        jobs::JobFile stored = jobs::ReadJobFile(job.Path());
        stored.Blocks.Header.PrintTime = job.Header.PrintTime;
        if (stored.HeaderLength != 0)
            jobs::ReplaceJobHeader(job.Path(), stored.Blocks.Header);
    });
}

} // namespace shopfloor::output
