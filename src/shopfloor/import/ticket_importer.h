// Makes jobs of the tickets that other systems send; docs/tickets.md describes them. A program has
// one importer, for its job windows and all its queues: `ImportFeature` (ui/import_feature.h).
#pragma once

#include "records/printer_options.h"

#include <functional>
#include <string>
#include <vector>

namespace shopfloor::jobs {
class Job;
class JobContext;
} // namespace shopfloor::jobs

namespace shopfloor::importing {

struct KeywordImport {
    /// Beside the ticket, one for each output. Each carries its printer options.
    std::vector<std::string> jobFiles;
    /// Those of the last job.
    records::PrinterOptions options;
    /// The first thing that went wrong; the operator has been told. The jobs then lack something
    /// that the ticket asks for: keep the ticket, and do not print them unattended.
    std::string problem;

    [[nodiscard]] bool Succeeded() const { return problem.empty(); }
};

struct TokenImport {
    /// Every drawing that the ticket names has printed.
    bool printed = false;
    /// Why not, or why the sender could not be answered; the operator has been told.
    std::string problem;
    /// The files that it names, as far as they were read.
    std::vector<std::string> files{};
};

/// Prints so many sets of a job; true when all of it came out.
using PrintJob = std::function<bool(jobs::Job& job, int sets)>;

/// Neither import throws for anything that a ticket says or lacks, and neither deletes the ticket.
class TicketImporter {
public:
    /// From now on, drawings that are added in this context get their plot-control settings.
    explicit TicketImporter(jobs::JobContext& context);

    /// A keyword ticket ("*.JT"). Its drawings are gathered in its folder, and its jobs saved there
    /// with `options` as far as the ticket does not change them.
    [[nodiscard]] KeywordImport ImportJobTicketFile(const std::string& path,
                                                    const records::PrinterOptions& options);

    /// A token ticket ("*.PT"). Its job is printed at once, unattended, and a status file written.
    [[nodiscard]] TokenImport ImportTokenTicketFile(const std::string& path, const PrintJob& print);

private:
    jobs::JobContext& context_;
    int ticketTempCounter_ = 1; ///< Numbers the files that imports make.
};

} // namespace shopfloor::importing
