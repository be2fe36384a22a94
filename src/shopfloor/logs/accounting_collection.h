// Accounts one set, transfer or scan run of a job: in the database, or else in the job log.
//
//     logs::AccountingCollection accounting(station, header, title, options, destination);
//     accounting.AcctStartSet(sets);
//     accounting.AcctAddImage(drawing, JobKind::Print, width, length);   // each printed sheet
//     accounting.AcctApplySetCount(sets, sheets);
//     accounting.AddJob({.drawings = all, .jobPath = title, .sets = sets});
//
// Every call may be made whatever the settings say: those that do not apply do nothing. Failures
// are reported here, and never thrown at the print run. For the GUI thread.
#pragma once

#include "ledgerdb/client/accounting_records.h"
#include "ledgerdb/client/entry_points.h"
#include "records/destination.h"
#include "shopfloor/logs/log_job.h"

#include <set>

namespace records {
class Image;
}

namespace shopfloor {
class PaperSizes;
}

namespace shopfloor::shell {
class Station;
}

namespace shopfloor::logs {

using ledgerdb::JobKind;

struct ScannedSheet {
    int width = 0; ///< Pixels, counted at 400 to the inch whatever the file's resolution.
    int height = 0;
    std::uint64_t fileSize = 0;
    bool at400Dpi = true; ///< Else the file has 200.
    int compression = 0;  ///< 0 for CALS, else the choice of TIFF compression.
};

class AccountingCollection {
public:
    /// `job` and `options` are read as they are at each call, and must outlive the object.
    /// `jobName` is the job's title or, when it has none, that of its window.
    AccountingCollection(shell::Station& station, const records::JobHeader& job,
                         std::string jobName, const records::PrinterOptions& options,
                         records::Destination destination);
    AccountingCollection(const AccountingCollection&) = delete;
    AccountingCollection& operator=(const AccountingCollection&) = delete;
    ~AccountingCollection() { AcctEndSet(); }

    // Starting. True when the database takes the set; false when it is switched off or will not
    // open, in which case AddJob takes it.

    bool AcctStartSet(int sets);
    bool AcctStartWindowsPrint();
    /// For a set that the printer accounts too, under this identifier.
    void UseSetIdentifier(std::string identifier) { record_.SetGUID = std::move(identifier); }

    // Adding the sheets that came out.

    /// Sizes are in dots. Drawings are told apart by their addresses.
    void AcctAddImage(const records::Image& drawing, JobKind kind, int width, int length);
    /// A page of the system printer, in inches.
    void AcctAddPrintedSheet(const records::Image& drawing, double width, double length,
                             int copies);
    /// True when a row was stored for it.
    bool AcctAddScannedSheet(const records::Image& drawing, const ScannedSheet& scan);

    /// What has been collected so far.
    [[nodiscard]] const ledgerdb::AccountingJobRecord& Record() const { return record_; }

    // Completing and storing the record; one of these for each set.

    /// For a printed set.
    void AcctApplySetCount(int sets, int sheets);
    /// For a transfer, a scan run or a job that is only logged.
    void AcctSetRecordType(JobKind kind, int sets, int sheets);
    /// For a record that the caller has made of Record().
    void AcctFillJobFields(ledgerdb::AccountingJobRecord record);

    /// Closes the database.
    void AcctEndSet();

    /// Appends the job to this period's job log, when logging is on and the database is either
    /// off or did not open for this set. True when it was appended.
    bool AddJob(const JobOutput& output);

private:
    [[nodiscard]] bool PerSheet() const;
    [[nodiscard]] bool GoesTo(records::Destination any) const;
    [[nodiscard]] int CopiesOfSheet(const records::Image& drawing, JobKind kind) const;
    int CountSheetsOfSet(const records::Image& drawing, JobKind kind);
    bool AcctBeginItem(const records::Image& drawing);
    void AcctAccumulateSheet(const records::Image& drawing, JobKind kind, int width, int length);
    void NoteSheet(const records::Image& drawing, records::Media media);
    void FillTexts(ledgerdb::AccountingJobRecord& record) const;
    void SetPlotterType();
    bool Store(const ledgerdb::AccountingJobRecord& record) const;
    bool AcctStoreSheetRow();
    void AcctCompleteAndStore(ledgerdb::AccountingJobRecord& record);

    shell::Station& station_;
    const records::JobHeader& job_;
    std::string jobName_;
    const records::PrinterOptions& options_;
    records::Destination destination_;

    std::optional<ledgerdb::EntryPoints> ledger_; ///< Set while collecting.
    std::string databasePath_;
    bool databaseFailed_ = false;
    ledgerdb::AccountingJobRecord record_;
    std::set<const records::Image*> drawingsSeen_;
};

/// 10, 20, 30 or 40 plus the index of a standard size, 100 plus that of one of the shop's own
/// sizes, or 255.
[[nodiscard]] int AcctClassifyPaperFormat(const records::StoredImage& drawing,
                                          const PaperSizes& papers);

} // namespace shopfloor::logs
