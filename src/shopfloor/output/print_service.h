// Prints jobs. A program has one, for its job windows and all its queues; it has no windows itself.
// See docs/printing.md.
//
//     output::PrintService printing(station);   // in the program: PrintFeature::Of(workspace)
//     output::PrintResult result = printing.Print(job,
//     printing.RequestFor(Destination::RasterFile));
#pragma once

#include "shopfloor/output/print_request.h"

#include <functional>
#include <map>
#include <memory>

namespace shopfloor::jobs {
class Job;
}

namespace shopfloor::shell {
class Station;
}

namespace shopfloor::output {

class AttachedPlotter;
class ControllerHandoff;
class PrintDisplay;
class RunContext;
class SheetDestination;

class PrintService {
public:
    /// Throws when the destination cannot be printed to just now.
    using DestinationMaker = std::function<std::unique_ptr<SheetDestination>(RunContext&)>;

    explicit PrintService(shell::Station& station);
    ~PrintService();

    /// With the station's own printer options, and no banner.
    [[nodiscard]] PrintRequest RequestFor(records::Destination destination) const;

    /// Converts, prints, logs and accounts the marked drawings. Failures are told, not thrown.
    /// While a run lets window messages through, only a queue can start another.
    [[nodiscard]] PrintResult Print(jobs::Job& job, const PrintRequest& request);
    [[nodiscard]] bool IsPrinting() const { return runs_ > 0; }

    /// Adds a destination, or replaces one of the built-in ones.
    void SetDestination(records::Destination kind, DestinationMaker make);

    /// The device, opened when it is first needed; null when the station has none.
    [[nodiscard]] AttachedPlotter* Plotter();
    [[nodiscard]] const ControllerHandoff& Handoff() const { return *handoff_; }

    // What needs windows. Each may be empty.

    /// The progress window of one run.
    std::function<std::unique_ptr<PrintDisplay>()> MakeDisplay;
    /// Prints to the default system printer, for a request without a destination. May throw.
    std::function<PrintResult(RunContext&)> PrintToSystemPrinter;

private:
    PrintResult Run(RunContext& run);

    shell::Station& station_;
    std::map<records::Destination, DestinationMaker> destinations_;
    std::unique_ptr<AttachedPlotter> plotter_;
    std::unique_ptr<ControllerHandoff> handoff_;
    int runs_ = 0;
};

} // namespace shopfloor::output
