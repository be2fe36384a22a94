// One sheet to print, and what became of it.
#pragma once

#include "platform/error.h"
#include "plotengine/print/engine_display.h"
#include "records/image.h"
#include "records/printing_set.h"

namespace plotengine {

class DrawingFiles;
class JobNotice;

/// It needs nothing of its set any more, so it can be printed without a lock, and again later.
struct SheetOrder {
    std::uint32_t setId = 0;
    records::PRINTING_SET set;
    records::Image drawing;
    /// `FirstSheet` and `LastSheet`.
    records::DeviceJobFlags flags = records::DeviceJobFlags::None;
    SetProgress progress;
    /// Files of the set that no output may replace; given with its first sheet and as it grows.
    std::vector<std::string> sources;

    // Either may be null.
    std::shared_ptr<DrawingFiles> files;
    std::shared_ptr<JobNotice> notice;
};

enum class PrintResult {
    Printed = 0,
    Cancelled = 1, ///< By the operator, here or at the plotter.
    Failed = 2,
    Refused = 3,
    NoOutput = 4,
    NotPrintable = 5,
};

struct SheetResult {
    PrintResult result = PrintResult::Printed;
    /// Why it failed; empty when the operator knows already.
    platform::Message problem = {};
    std::string caption = {}; ///< Of the box that tells the problem.
    /// No roll fits, and the widest was not wanted.
    bool rollDeclined = false;
    // What came out, in dots; 0 when there was nothing to print.
    int printedWidth = 0;
    int printedLength = 0;
    int resolution = 0;
    /// What the roll that the sheet came from holds; `None` where no roll was chosen.
    records::Media media = records::Media::None;
};

/// Ends a sheet with another result than `Failed`, which any other exception gives.
class SheetStopped : public platform::Error {
public:
    explicit SheetStopped(PrintResult result, const platform::Message& problem = {},
                          bool rollDeclined = false)
        : Error(problem),
          outcome_{.result = result, .problem = problem, .rollDeclined = rollDeclined}
    {}

    [[nodiscard]] const SheetResult& Outcome() const { return outcome_; }

private:
    SheetResult outcome_;
};

} // namespace plotengine
