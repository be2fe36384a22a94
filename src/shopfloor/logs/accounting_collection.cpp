#include "shopfloor/logs/accounting_collection.h"

#include "ledgerdb/client/period.h"
#include "platform/error.h"
#include "platform/guid.h"
#include "platform/log.h"
#include "platform/messenger.h"
#include "platform/text.h"
#include "records/image.h"
#include "shopfloor/jobs/drawing_source.h"
#include "shopfloor/logs/log_file.h"
#include "shopfloor/shell/outputs.h"
#include "shopfloor/shell/station.h"

#include <fmt/format.h>

namespace shopfloor::logs {
namespace {

using ledgerdb::AccountingJobRecord;
using ledgerdb::MediaUse;
using records::BaseDpi;
using records::Destination;
using records::Image;
using records::OutputMode;

/// These count their dots at the resolution of file output.
constexpr Destination OwnResolution = Destination::RasterFile | Destination::Hpgl2 |
                                      Destination::PostScript | Destination::NetworkPlotter;

constexpr std::size_t LongestJobName = 63;
constexpr std::size_t LongestName = 39;

constexpr std::uint16_t PlotterTypeOf(Destination destination)
{
    return static_cast<std::uint16_t>(Bits(destination));
}

/// The kinds between these name a way of sending or the system printer, not a destination.
bool NamesDestination(JobKind kind)
{
    return kind == JobKind::Print || (kind > JobKind::Email && kind != JobKind::WebProject);
}

bool IsOneSet(JobKind kind)
{
    return CountsAsOneSet(kind) || kind == JobKind::Container;
}

/// The print engine accounts its own sheets.
bool PrintedByEngine(const AccountingJobRecord& record)
{
    return (record.PlotterType & PlotterTypeOf(Destination::Marjel)) != 0;
}

/// The layered document, for one of its pages.
const Image& SourceOf(const Image& drawing)
{
    return drawing.Container() ? *drawing.Container() : drawing;
}

/// Above 0 for an enlarged drawing, below 0 for a reduced one.
double Enlargement(const Image& drawing)
{
    if (drawing.Scale != 0)
        return drawing.Scale - 1;
    const double printed = std::max(drawing.PaperWidth, drawing.PaperHeight);
    return printed - std::max(drawing.Width, drawing.Height);
}

} // namespace

int AcctClassifyPaperFormat(const records::StoredImage& drawing, const PaperSizes& papers)
{
    constexpr int CodesPerGroup = 10;
    constexpr int FirstUserCode = 100;
    constexpr int StandardTolerance = 2;
    constexpr int UserTolerance = 20;

    const auto inches = [](double dots, int dpi) { return dots / (dpi > 0 ? dpi : BaseDpi); };
    const double width = inches(drawing.PaperWidth, drawing.PaperHorzDPI);
    const double height = inches(drawing.PaperHeight, drawing.PaperVertDPI);
    for (int code = 0; const PaperSizeGroup& group : papers.Groups) {
        code += CodesPerGroup;
        if (const auto index = FindPaperSizeWithin(width, height, group.Entries, StandardTolerance))
            return code + *index;
    }
    const auto index = FindPaperSizeWithin(width, height, papers.UserSizes, UserTolerance);
    return index ? FirstUserCode + *index : records::ODBC_COLLECT::NoPaperFormat;
}

AccountingCollection::AccountingCollection(shell::Station& station, const records::JobHeader& job,
                                           std::string jobName,
                                           const records::PrinterOptions& options,
                                           Destination destination)
    : station_(station),
      job_(job),
      jobName_(platform::CutUtf8(jobName, LongestJobName)),
      options_(options),
      destination_(destination)
{}

bool AccountingCollection::PerSheet() const
{
    return station_.Values().Log.WuqLogging;
}

bool AccountingCollection::GoesTo(Destination any) const
{
    return HasAny(destination_, any);
}

bool AccountingCollection::AcctStartWindowsPrint()
{
    AcctEndSet();
    record_ = {};
    record_.JobName = jobName_;
    drawingsSeen_.clear();
    databaseFailed_ = false;
    const LogValues& settings = station_.Values().Log;
    if (!settings.Logging || !settings.OdbcLogging)
        return false;

    if (station_.Ledger())
        ledger_ = ledgerdb::EntryPoints::Bind(*station_.Ledger());
    if (ledger_) {
        databasePath_ = ledger_->DatabaseName();
        if (ledger_->NewPqzDB(databasePath_.c_str()) && ledger_->DbIsValid()) {
            station_.Recent(shell::RecentList::Logs).Add(databasePath_);
            return true;
        }
    }
    // The operator has been told why.
    AcctEndSet();
    databaseFailed_ = true;
    platform::LogWarning(
        fmt::format("No accounting database: \"{}\" goes to the job log", jobName_));
    return false;
}

bool AccountingCollection::AcctStartSet(int sets)
{
    if (!AcctStartWindowsPrint())
        return false;
    if (PerSheet()) {
        const bool repeats =
            GoesTo(Destination::PostScript | Destination::Qyv) && options_.UseSetMemory;
        record_.NumberOfSets = record_.Copies =
            repeats && !shell::WritesFiles(options_, destination_) ? sets : 1;
    }
    return true;
}

void AccountingCollection::AcctEndSet()
{
    if (ledger_)
        ledger_->DelPqzDB();
    ledger_.reset();
}

bool AccountingCollection::AcctBeginItem(const Image& drawing)
{
    const LogValues& settings = station_.Values().Log;
    if (!ledger_ || !settings.Logging)
        return false;

    shell::AccountingIds& current = station_.Counters();
    record_.DateTime = platform::ToUnixSeconds(platform::Now());
    record_.MachineId = drawing.MachineId;
    record_.JobId = drawing.JobId != 0 ? drawing.JobId : current.job;
    if (drawing.JobId == 0 && PerSheet())
        ++current.job;
    record_.AccountId = drawing.AccountId != 0 ? drawing.AccountId : current.account;
    record_.UserId = drawing.UserId != 0 ? drawing.UserId : current.user;
    if (PerSheet() || settings.SheetAndSetLogging)
        record_.Path = jobs::CustomerFileOf(SourceOf(drawing));
    if (record_.SetGUID.empty())
        platform::Guarded([&] { record_.SetGUID = platform::Guid::Generate().ToString(); });
    return !record_.SetGUID.empty();
}

void AccountingCollection::NoteSheet(const Image& drawing, records::Media media)
{
    record_.Media = static_cast<int>(media);
    record_.Color = drawing.PassThrough;
    record_.PaperFormat =
        PerSheet() ? AcctClassifyPaperFormat(drawing, station_.Config().Papers) : 0;
}

void AccountingCollection::AcctAddImage(const Image& drawing, JobKind kind, int width, int length)
{
    if (!AcctBeginItem(drawing))
        return;
    record_.SortType = options_.UseSetMemory;
    if (PerSheet())
        record_.Copies = CopiesOfSheet(drawing, kind);
    else if (options_.UseCopiesField)
        record_.Copies = drawing.Copies;
    AcctAccumulateSheet(drawing, kind, width, length);
    record_.SetKind(kind);
    AcctStoreSheetRow();
}

/// How many prints one per-sheet row stands for: more than one where the printer repeats it.
int AccountingCollection::CopiesOfSheet(const Image& drawing, JobKind kind) const
{
    const bool own = options_.UseCopiesField;
    if (kind == JobKind::MultiMachine)
        return own ? drawing.Copies : options_.Sets;
    if (GoesTo(Destination::Qyv | Destination::PostScript) && own && !options_.DigitalCollation)
        return drawing.Copies;
    if (GoesTo(Destination::Qyv) && (options_.UseSetMemory || !options_.DigitalCollation))
        return options_.Sets;
    return GoesTo(Destination::PostScript) && !own ? options_.Sets : 1;
}

/// Counts a drawing into the record of a set, and gives the number of sheets that it stands for.
int AccountingCollection::CountSheetsOfSet(const Image& drawing, JobKind kind)
{
    drawingsSeen_.insert(&drawing);
    const bool uncollated = options_.UseCopiesField && !options_.DigitalCollation;
    bool ownCopies = false;
    int sheets = 1;
    if (kind == JobKind::MultiMachine) {
        ownCopies = options_.UseCopiesField;
        sheets = record_.NumberOfSets = ownCopies ? 1 : options_.Sets;
    } else if (uncollated && GoesTo(Destination::PostScript) &&
               options_.CalsOutMode != OutputMode::File) {
        ownCopies = true;
    } else if (uncollated && GoesTo(Destination::Qyv)) {
        ownCopies = true;
        record_.NumberOfSets = 1;
    }

    const int counted = ownCopies ? drawing.Copies : 1;
    record_.NumberOfSheets += counted;
    record_.PlotNumberOfFiles += counted;
    return ownCopies ? drawing.Copies : sheets;
}

void AccountingCollection::AcctAccumulateSheet(const Image& drawing, JobKind kind, int width,
                                               int length)
{
    // After each per-sheet row the counts are cleared, so adding serves both modes.
    if (PerSheet())
        record_.TotalOriginals = record_.NumberOfSheets = record_.PlotNumberOfFiles = 1;
    const int sheets = PerSheet() ? record_.Copies : CountSheetsOfSet(drawing, kind);
    const auto countIf = [sheets](int& total, bool applies) { total += applies ? sheets : 0; };
    MediaUse& use = record_.Use(drawing.Media);
    countIf(use.Prints, PerSheet() || kind == JobKind::Print);
    countIf(record_.TotalFolded, ledgerdb::IsFolded(options_.FolderOptions));
    countIf(record_.TotalPunched, ledgerdb::AllowsPunching(options_.FolderOptions));
    countIf(record_.TotalStamped, options_.EnableStamping);
    countIf(record_.TotalEnlarged, Enlargement(drawing) > 0);
    countIf(record_.TotalReduced, Enlargement(drawing) < 0);

    // A job printed on another station is measured by its drawings' paper, in base dots, whatever
    // the output of that station.
    const bool atOwnResolution = (kind <= JobKind::TransferA || kind >= JobKind::Container) &&
                                 kind != JobKind::MultiMachine && GoesTo(OwnResolution) &&
                                 options_.CalsOutResolution > 0;
    const double dpi = atOwnResolution ? options_.CalsOutResolution : BaseDpi;
    use.AddSheets(width / dpi, length / dpi, sheets);
    record_.SetSheetSize(width / dpi, length / dpi, std::max(record_.Copies, 1));
    NoteSheet(drawing, drawing.Media);
}

void AccountingCollection::AcctAddPrintedSheet(const Image& drawing, double width, double length,
                                               int copies)
{
    if (!AcctBeginItem(drawing))
        return;
    record_.SortType = 0;
    MediaUse& bond = record_.Use(records::Media::Bond);
    bond.AddSheets(width, length);
    bond.Prints += PerSheet() ? copies : 1;
    for (int* count :
         {&record_.NumberOfSheets, &record_.PlotNumberOfFiles, &record_.TotalOriginals})
        *count = PerSheet() ? 1 : *count + 1;
    record_.NumberOfSets = record_.Copies = IsOneSet(record_.Type) ? 1 : copies;

    // The square feet are those of one page, the square metres those of all its copies.
    record_.SetSheetSize(width, length);
    record_.Meters *= copies;
    NoteSheet(drawing, records::Media::None);
    record_.TotalFolded = record_.TotalPunched = record_.TotalStamped = 0;
    if (Enlargement(drawing) > 0)
        record_.TotalEnlarged = 1;
    if (Enlargement(drawing) < 0)
        record_.TotalReduced = 1;
    record_.SetKind(JobKind::SystemPrinter);
    AcctStoreSheetRow();
}

bool AccountingCollection::AcctAddScannedSheet(const Image& drawing, const ScannedSheet& scan)
{
    if (!AcctBeginItem(drawing))
        return false;
    record_.MachineId = 0;
    record_.SortType = 0;
    record_.ScanFileFormat = scan.compression == 0 ? 1 : 0;
    record_.ScanResolution = scan.at400Dpi ? 4 : 2;
    record_.ScanWidth = scan.width;
    record_.ScanHeight = scan.height;
    record_.ScanFileSize = static_cast<double>(scan.fileSize);
    record_.ScanFileName = record_.Path = drawing.FileName;

    constexpr double Dpi = BaseDpi;
    record_.Use(records::Media::Bond).AddSheets(scan.width / Dpi, scan.height / Dpi);
    record_.SetSheetSize(scan.width / Dpi, scan.height / Dpi);
    NoteSheet(drawing, records::Media::None);
    record_.SetKind(JobKind::Scan);
    record_.PlotterType = PlotterTypeOf(Destination::Qyv);
    return AcctStoreSheetRow();
}

void AccountingCollection::FillTexts(AccountingJobRecord& record) const
{
    record.SetTexts(records::AccountingTexts::Of(jobName_, job_), job_.ReimbursableReason);
    for (std::string* name : {&record.UserName, &record.Company, &record.Project, &record.PONumber,
                              &record.AccountNumber})
        name->resize(platform::CutUtf8(*name, LongestName).size());
}

void AccountingCollection::SetPlotterType()
{
    if (record_.Type == JobKind::Container)
        record_.PlotterType = PlotterTypeOf(Destination::Publish);
    else if (NamesDestination(record_.Type))
        record_.PlotterType = PlotterTypeOf(destination_);
}

bool AccountingCollection::Store(const AccountingJobRecord& record) const
{
    // The library has one open file, and whatever else was accounted during this set closed it.
    if (!ledger_->DbIsValid())
        ledger_->NewPqzDB(databasePath_.c_str());
    return ledger_->AddPqzDB(&record, nullptr);
}

bool AccountingCollection::AcctStoreSheetRow()
{
    if (!PerSheet())
        return false;
    if (station_.Values().Log.SheetAndSetLogging || destination_ == Destination::Controller)
        FillTexts(record_);
    SetPlotterType();
    // A print is added only when this program has made it, as it does when no print host runs.
    const bool due = record_.Type == JobKind::Print || record_.Type >= JobKind::Container ||
                     !PrintedByEngine(record_);
    const bool stored = due && Store(record_);

    // Rows are summed for the bill, so the next one must repeat nothing of this one.
    record_.TotalOriginals = record_.TotalFolded = record_.TotalPunched = record_.TotalStamped = 0;
    record_.TotalEdited = record_.TotalEnlarged = record_.TotalReduced = 0;
    record_.MediaUses = {};
    record_.Meters = record_.SquareFeet = 0;
    return stored;
}

void AccountingCollection::AcctApplySetCount(int sets, int sheets)
{
    if (!ledger_)
        return;
    record_.TotalOriginals = static_cast<int>(std::exchange(drawingsSeen_, {}).size());
    record_.NumberOfSets = IsOneSet(record_.Type) ? 1 : sets;
    if (PerSheet())
        return AcctCompleteAndStore(record_);

    // A printer that repeats the set itself was sent each sheet only once.
    const bool own = options_.UseCopiesField;
    bool repeated =
        GoesTo(Destination::PostScript) && !own && options_.CalsOutMode != OutputMode::File;
    if (GoesTo(Destination::Qyv)) {
        if (own && !options_.DigitalCollation) {
            record_.NumberOfSets = 1;
        } else if (!own && (options_.UseSetMemory || !options_.DigitalCollation)) {
            repeated = true;
        } else if (!own) {
            record_.NumberOfSets = sets;
            record_.NumberOfSheets = sheets;
        }
    }
    if (repeated) {
        for (MediaUse& use : record_.MediaUses) {
            for (double* measure : {&use.LinearFeet, &use.SqFeet, &use.LinearMeters, &use.SqMeters})
                *measure *= sets;
        }
    }
    AcctCompleteAndStore(record_);
}

void AccountingCollection::AcctSetRecordType(JobKind kind, int sets, int sheets)
{
    if (!ledger_)
        return;
    record_.NumberOfSheets = record_.PlotNumberOfFiles = sheets;
    record_.NumberOfSets = CountsAsOneSet(kind) ? 1 : sets;
    record_.SetKind(kind);
    AcctCompleteAndStore(record_);
}

void AccountingCollection::AcctFillJobFields(AccountingJobRecord record)
{
    if (ledger_)
        AcctCompleteAndStore(record);
}

void AccountingCollection::AcctCompleteAndStore(AccountingJobRecord& record)
{
    record.DateTime = platform::ToUnixSeconds(platform::Now());
    FillTexts(record);
    if (PerSheet() && destination_ != Destination::Controller)
        return;

    SetPlotterType();
    const JobKind kind = record_.Type;
    const bool accountedElsewhere =
        kind != JobKind::Print &&
        (PerSheet() || (kind <= JobKind::Email && PrintedByEngine(record_)));
    if (!accountedElsewhere)
        Store(record);
    ++station_.Counters().job;
}

bool AccountingCollection::AddJob(const JobOutput& output)
{
    const LogValues& settings = station_.Values().Log;
    if (!settings.Logging || (settings.OdbcLogging && !databaseFailed_))
        return false;

    LogJobHeader entry(job_);
    entry.Count(output, options_, destination_);
    try {
        const std::string path = ledgerdb::CurrentPeriodFile();
        if (LogFile::AddJob(path, entry) == LogFile::Added::ToNewFile)
            station_.Recent(shell::RecentList::Logs).Add(path);
        return true;
    } catch (const platform::Error& error) {
        const std::string report = fmt::format(
            "The job \"{}\" for \"{}\" was not logged ({} sheets, {} sets, {:.2f} square feet). {}",
            jobName_, entry.Company, entry.Sheets, entry.Sets, entry.SquareFeet, error.what());
        platform::LogError(platform::WithoutControlCharacters(report));
        platform::Tell(report);
        return false;
    }
}

} // namespace shopfloor::logs
