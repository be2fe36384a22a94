// What a print run is asked to do, and what came of it.
#pragma once

#include "records/banner_settings.h"
#include "records/destination.h"
#include "records/printer_options.h"

#include <climits>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace records {
class Image;
}

namespace shopfloor::output {

/// How many times each drawing comes out, by the drawing as the job holds it.
using SheetCounts = std::map<const records::Image*, int>;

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
    /// `options` are the `resumeWith` of a run that stopped: go on from there.
    bool resume = false;
    /// With `resume`: the stopped run's `toCome`. Its options order and collate these sheets; a
    /// drawing that the stopped run did not have comes out as in a new run.
    SheetCounts toCome{};
    /// A queue prints the job. It does not wait its turn behind the operator's own print.
    bool fromQueue = false;

    /// Goes on from where the run of `stopped` stopped, with these options otherwise.
    void GoOnFrom(const PrintRequest& stopped)
    {
        options.Sets = stopped.options.Sets;
        options.SheetCounter = stopped.options.SheetCounter;
        toCome = stopped.toCome;
        resume = true;
    }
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
    /// With `Stopped`: the remaining sets, and the place in the first of them.
    std::optional<records::PrinterOptions> resumeWith{};
    /// With `resumeWith`: what has still to come out of each drawing of the run.
    SheetCounts toCome{};

    /// Every marked drawing has come out, or is with the print engine.
    [[nodiscard]] bool Succeeded() const { return outcome == RunOutcome::Printed; }
};

} // namespace shopfloor::output
