// The sheets that have come out of a run. Only what is entered here is accounted and logged.
#pragma once

#include "records/image.h"
#include "records/printer_options.h"
#include "shopfloor/logs/accounting_collection.h"
#include "shopfloor/output/sheet_destination.h"

namespace shopfloor::output {

struct OutputSheet {
    const records::Image* drawing; ///< As the job holds it.
    SheetOrder order;
    /// In the output's dots; 0 for a sheet that the print engine accounts when it prints it.
    int width = 0;
    int length = 0;
    int resolution = records::BaseDpi;
    std::string file{}; ///< Empty unless it was written to one.
};

class Tally {
public:
    /// `options` are the run's, as they are at each call.
    Tally(shell::Station& station, const records::JobHeader& job, const std::string& jobName,
          const records::PrinterOptions& options, records::Destination destination);

    /// The sheet has come out.
    void Add(OutputSheet sheet);
    /// The sheet is part of something that counts only as a whole: a document, or a set for the
    /// print engine. `Commit` says that it has gone out.
    void Hold(OutputSheet sheet);
    void Commit();

    [[nodiscard]] const std::vector<OutputSheet>& Delivered() const { return delivered_; }
    /// The drawings that were held and never committed, in order, banners apart.
    [[nodiscard]] std::vector<const records::Image*> Lost() const;

    /// The print log's line for the whole run. It is written just before the first sheet that
    /// comes out, so that a run that fails before any leaves no entry there.
    void HeadPrintLog(std::string line) { printLogHead_ = std::move(line); }
    /// Ends the run's entry in the print log with its failure, when the entry is there: the
    /// "Printed at" lines above it are then only part of what the run was to print.
    void FailPrintLog(std::string_view reason);

    /// With the run's options as they are now.
    [[nodiscard]] logs::AccountingCollection& Accounting();

private:
    void Account(const OutputSheet& sheet);
    [[nodiscard]] int EntriesFor(const OutputSheet& sheet) const;

    const records::PrinterOptions& runOptions_;
    records::Destination destination_;
    records::PrinterOptions options_;
    logs::AccountingCollection accounting_;
    std::vector<OutputSheet> held_;
    std::vector<OutputSheet> delivered_;
    std::string printLogHead_;
    bool printLogHeaded_ = false;
};

} // namespace shopfloor::output
