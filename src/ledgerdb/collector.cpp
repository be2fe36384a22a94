#include "ledgerdb/collector.h"

#include "records/destination.h"

#include <climits>

namespace ledgerdb {
namespace {

using records::ODBC_COLLECT;

constexpr std::uint16_t EnginePlotter = records::Bits(records::Destination::Marjel);
constexpr double MillimetresPerMetre = 1000;
constexpr int ScanResolutionUnit = 100;
constexpr double NearlyFullSize = 0.999;
constexpr double FitToPaper = 0.001;

bool IsPunched(const ODBC_COLLECT& sheet)
{
    return AllowsPunching(sheet.FoldCode) && sheet.NoPunching != 1;
}

bool IsStamped(const ODBC_COLLECT& sheet)
{
    return (sheet.Stamped & 1) != 0;
}

int WholePixels(double size)
{
    return size > 0 && size < INT_MAX ? static_cast<int>(size) : 0;
}

void TakeTotals(AccountingJobRecord& row, const records::SetAccountingTotals& totals)
{
    row.NumberOfSheets = row.PlotNumberOfFiles = totals.Sheets;
    row.TotalOriginals = totals.Originals;
    double length = 0;
    double area = 0;
    for (std::size_t i = 0; i < row.MediaUses.size(); ++i) {
        row.MediaUses[i] = {.LinearFeet = totals.LinearFeet.Values[i],
                            .SqFeet = totals.SquareFeet.Values[i],
                            .LinearMeters = totals.LinearMetres.Values[i],
                            .SqMeters = totals.SquareMetres.Values[i]};
        length += row.MediaUses[i].LinearMeters;
        area += row.MediaUses[i].SqMeters;
    }
    // The set as one long sheet of its mean width.
    row.LengthMM = MillimetresPerMetre * length;
    row.WidthMM = length != 0 ? MillimetresPerMetre * area / length : 0;
}

} // namespace

PrintSetCollector::PrintSetCollector(std::shared_ptr<AccountingDbManager> manager,
                                     const Start& start)
    : manager_(std::move(manager)), start_(start)
{
    job_.SetKind(start.kind);
    if (RowPerSheet() && start.copies != NoCopies)
        job_.NumberOfSets = job_.Copies = start.copies;
}

bool PrintSetCollector::RowPerSheet() const
{
    return start_.perSheet || start_.kind == JobKind::Copy;
}

bool PrintSetCollector::CollectIt(const ODBC_COLLECT& sheet)
{
    const JobKind kind = start_.kind;
    if (kind == JobKind::None)
        return false;
    job_.DateTime = manager_->Now();
    job_.MachineId = sheet.MachineId;
    job_.Path = sheet.FileName;
    job_.JobName = sheet.Texts.JobName;
    job_.PaperFormat = sheet.PaperFormat;
    job_.Media = static_cast<int>(sheet.Media);
    if (start_.copyTexts)
        job_.SetTexts(sheet.Texts, sheet.Comment);

    if (kind == JobKind::Scan) {
        CollectScan(sheet);
    } else if (RowPerSheet()) {
        CollectAlone(sheet);
    } else {
        CollectIntoSet(sheet);
        return manager_->IsOpen();
    }

    AccountingJobRecord row = job_;
    if (kind == JobKind::Print || kind == JobKind::Copy || kind == JobKind::Scan)
        row.PlotterType = EnginePlotter;
    if (kind == JobKind::Scan)
        row.NumberOfSets = 1;
    return Store(std::move(row), sheet.JobId);
}

void PrintSetCollector::CollectScan(const ODBC_COLLECT& sheet)
{
    job_.SortType = 0;
    job_.ScanResolution = sheet.ScanResolution / ScanResolutionUnit;
    job_.ScanFileFormat = sheet.ScanFileFormat != 0 ? 2 : 1;
    job_.ScanWidth = WholePixels(sheet.Width);
    job_.ScanHeight = WholePixels(sheet.Length);
    job_.ScanFileSize = sheet.ScanFileSize;
    job_.ScanFileName = sheet.FileName;
    job_.NumberOfSheets = job_.PlotNumberOfFiles = job_.TotalOriginals = 1;

    const auto inches = [dpi = sheet.ScanResolution](double pixels) {
        return dpi > 0 ? pixels / dpi : 0;
    };
    job_.MediaUses = {};
    job_.Use(records::Media::Bond).AddSheets(inches(sheet.Width), inches(sheet.Length));
    job_.SetSheetSize(inches(sheet.Width), inches(sheet.Length));
}

void PrintSetCollector::CollectAlone(const ODBC_COLLECT& sheet)
{
    job_.NumberOfSets = job_.Copies = 1;
    job_.NumberOfSheets = job_.PlotNumberOfFiles = job_.TotalOriginals = 1;
    job_.TotalFolded = IsFolded(sheet.FoldCode);
    job_.TotalPunched = IsPunched(sheet);
    job_.TotalStamped = IsStamped(sheet);
    job_.TotalEnlarged = sheet.Scale > 1;
    job_.TotalReduced = sheet.Scale < NearlyFullSize;
    if (start_.kind == JobKind::Print || start_.kind == JobKind::Copy) {
        job_.MediaUses = {};
        job_.Use(sheet.Media).Prints = 1;
    }
    job_.SetSheetSize(sheet.Width, sheet.Length);
}

void PrintSetCollector::CollectIntoSet(const ODBC_COLLECT& sheet)
{
    if (CountsAsOneSet(start_.kind))
        job_.NumberOfSets = 1;
    job_.SortType = sheet.SortType;
    job_.Copies = sheet.CopiesFlag ? sheet.Copies : 1;
    ++job_.TotalOriginals;
    ++job_.NumberOfSheets;
    ++job_.PlotNumberOfFiles;
    job_.TotalFolded += IsFolded(sheet.FoldCode);
    job_.TotalPunched += IsPunched(sheet);
    job_.TotalStamped += IsStamped(sheet);
    job_.TotalEnlarged += sheet.Scale > 1;
    job_.TotalReduced += sheet.Scale > FitToPaper && sheet.Scale < 1;
    if (start_.kind == JobKind::Print)
        ++job_.Use(sheet.Media).Prints;
    job_.SetSheetSize(sheet.Width, sheet.Length, job_.Copies);
}

bool PrintSetCollector::AddSet(const records::ODBC_STOP* set)
{
    AccountingJobRecord row;
    if (set) {
        if (set->Totals.Sheets < 1)
            return manager_->IsOpen();
        TakeTotals(row, set->Totals);
        row.NumberOfSets = set->CountOnce ? 1 : std::max(set->Totals.Sets, 1);
        row.SetTexts(set->Texts, set->Comment);
        row.SetKind(start_.kind);
        row.PaperFormat = ODBC_COLLECT::NoPaperFormat;
        row.MachineId = set->MachineId;
        row.SortType = set->SortType;
    }
    row.PlotterType = EnginePlotter;
    row.DateTime = manager_->Now();
    if (CountsAsOneSet(start_.kind))
        row.NumberOfSets = 1;
    return Store(std::move(row), set ? set->JobId : 0);
}

bool PrintSetCollector::Store(AccountingJobRecord row, int jobId)
{
    row.JobId = jobId != 0 ? jobId : counter_++;
    manager_->job = std::move(row);
    return manager_->Add();
}

} // namespace ledgerdb
