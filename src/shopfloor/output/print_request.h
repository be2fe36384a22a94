// What a print run is asked to do, and what came of it.
#pragma once

#include "records/banner_settings.h"
#include "records/destination.h"
#include "records/printer_options.h"

#include <climits>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace records {
class Image;
}

namespace shopfloor::output {

/// How many times each drawing comes out, by the drawing as the job holds it: within one run.
using SheetCounts = std::map<const records::Image*, int>;
/// How many times each drawing has come out, by the serial that its job knows it by
/// (`jobs::Job::SerialOf`). It holds across changes to the job: a drawing added later is never
/// taken for one that came out, and one removed no longer counts.
using CameOutCounts = std::map<std::uint64_t, int>;

/// What the system printer is to print. A drawing's place in its job is its page number.
struct SystemPages {
    int first = 1;
    int last = INT_MAX;
    int copies = 1;
};

/// A run works on its own copy of all this, so nothing of it leaks into the next job.
struct PrintRequest {
    static constexpr std::uint32_t NoFoldDefaults = 0xFFFFFFFF;

    /// One bit; `None` is the system printer.
    records::Destination destination = records::Destination::None;
    /// Its `Notify` fields say whom the print engine tells when the set has come out.
    records::PrinterOptions options{};
    records::BannerSettings banner{};
    /// In dots, in place of the station's.
    std::optional<int> minPenWidth{};
    /// The controller's delivery codes: for folded sheets in the low half, for flat in the high.
    std::uint32_t foldDefaults = NoFoldDefaults;
    SystemPages pages{};
    /// Goes on from a run that stopped: what came out of each drawing in it and in the runs that
    /// it went on from. The options say how many of each the job is to have, and in what order and
    /// collation; the run prints what of that has not come out.
    std::optional<CameOutCounts> cameOut{};
    /// A queue prints the job. It does not wait its turn behind the operator's own print.
    bool fromQueue = false;
};

enum class RunOutcome {
    Printed = 0,
    NothingPrinted = 1,
    Stopped = 2, ///< Paused, or a sheet failed. It can be resumed.
    Cancelled = 3,
    ConversionFailed, ///< A PostScript or PDF drawing, before anything was printed.
};

struct PrintResult {
    RunOutcome outcome = RunOutcome::NothingPrinted;
    /// What went wrong, and with which drawing. The operator has been told already.
    std::string problem{};
    /// The sheets that came out or were handed over, banners and a device's own copies apart.
    int sheets = 0;
    /// The print engine has taken the job over, and it has not come out yet. The window that the
    /// options name gets one message when it has.
    bool handedOver = false;
    /// The output files written, in order.
    std::vector<std::string> files{};
    /// With `Stopped`: the request's `cameOut` that goes on from here.
    std::optional<CameOutCounts> cameOut{};

    /// Every marked drawing has come out, or is with the print engine.
    [[nodiscard]] bool Succeeded() const { return outcome == RunOutcome::Printed; }
};

} // namespace shopfloor::output
