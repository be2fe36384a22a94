#include "shopfloor/scan/sheet_scanner.h"

#include "platform/clock.h"
#include "platform/error.h"
#include "platform/files.h"
#include "platform/messenger.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "plotengine/device/scan_paper.h"
#include "records/units.h"
#include "shopfloor/scan/scan_names.h"
#include "uistrings/scanner.h"
#include "uistrings/scanning.h"
#include "uistrings/settings_keys.h"
#include "uistrings/shell.h"

#include <fmt/format.h>

#include <thread>

namespace shopfloor::scan {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using plotengine::ScannerKind;
using plotengine::DeviceCall::GetBuffer;
using plotengine::DeviceCall::HandOver;
using plotengine::DeviceCall::ReadScanStatus;
using plotengine::DeviceCall::ShowSheetText;
using plotengine::DeviceCall::StartScan;
using records::JOB2;
using records::SCANNER_STATUS;

// The scanner's memory: rows of up to 1800 bytes, 35200 of them in a ring, from 36008 on.
constexpr std::uint32_t RingRows = 35'200;
constexpr std::uint32_t RingRowBytes = 1800;
constexpr std::size_t RingStart = 36'008;
constexpr std::uint32_t RingBytes = plotengine::FixedScanRingSize;
constexpr std::uint32_t CannotGoOn = 2;

constexpr auto WaitPause = 50ms;
constexpr auto BusyPause = 100ms;
constexpr int MostStartPolls = 32;
constexpr std::uint64_t LeadInBytes = 1000;
constexpr std::uint64_t SmallestFileShown = 300;

constexpr int NarrowestSheet = 1600;
constexpr int WidestReported = 14'399;
constexpr int FullWidth = 14'400;
constexpr int ShortestLimit = 1600;
constexpr int LongestFixedLength = 140'800;
constexpr int RowsShownFrom = 400;
/// A declared paper width may lie this far inside the scanned width; a wider gap would cut the
/// scan off, so the scanned width is declared then.
constexpr int FarthestPaperInside = 200;

enum class SizeMode { Detect = 1, Fixed = 2, Other = 3 };
enum class ScanState : std::uint32_t { Off = 0, Busy = 1, Rescan = 5, Attention = 6 };

SizeMode ModeOf(const SCANNER_STATUS& status)
{
    return static_cast<SizeMode>(status.SizeMode);
}

std::string Inches(double value)
{
    return platform::LocalizeDecimalPoint(msg::ScanInches(value).text);
}

} // namespace

ScannerUnits ScannerUnits::FromRollAnswer(platform::ByteView answer)
{
    constexpr std::size_t System = 51, Units = 52, Model = 54, WideRoll = 55;
    constexpr std::uint8_t InchCode = 2;
    ScannerUnits units;
    if (answer.size() <= WideRoll)
        return units;
    const bool unitsKnown =
        (answer[Units] == 1 || answer[Units] == 2) && answer[Model] >= 2 && answer[Model] <= 4;
    units.inches = (unitsKnown ? answer[Units] : answer[System]) == InchCode;
    units.wideMetricRoll = answer[WideRoll] == 1;
    return units;
}

int ScannerUnits::TenthsToDots(int tenths) const
{
    // 40 rows a tenth of an inch; 400 / 254 a tenth of a millimetre.
    return inches ? tenths * 40 : static_cast<int>(std::int64_t{tenths} * 400 / 254);
}

int ScannerUnits::SizeToDots(int value) const
{
    return inches ? value * 40 : static_cast<int>(value * 400 * 0.03937007874015748);
}

struct SheetScanner::Sheet {
    std::string path;
    bool rescan = false;
    std::string panelText;
    SCANNER_STATUS status;
    std::optional<plotengine::ScanLines> lines;
    std::optional<plotengine::ScanFile> file;
    int width = FullWidth;
    int rowLimit = static_cast<int>(RingRows);
    int rows = 0;
    bool ended = false;
    bool faultShown = false;
};

SheetScanner::SheetScanner(std::shared_ptr<plotengine::PlotterDevice> device, ScannerKind kind,
                           ScannerUnits units, SheetChoices choices, std::vector<TablePaper> papers,
                           ScanSink& sink, const std::atomic<bool>& stop)
    : device_(std::move(device)),
      kind_(kind),
      units_(units),
      choices_(std::move(choices)),
      papers_(std::move(papers)),
      sink_(sink),
      stop_(stop)
{}

void SheetScanner::Pause(std::chrono::milliseconds time) const
{
    constexpr auto Slice = 10ms;
    for (const auto until = Clock::now() + time; !Stopping() && Clock::now() < until;)
        std::this_thread::sleep_for(std::min<Clock::duration>(Slice, until - Clock::now()));
}

SCANNER_STATUS SheetScanner::Poll(std::size_t size)
{
    platform::Bytes buffer(SCANNER_STATUS::StoredSize, 0);
    std::fill_n(buffer.begin(), 12, std::uint8_t{0xFF});
    if (!device_->Control(ReadScanStatus, platform::ByteSpan(buffer).first(size)))
        throw platform::Error("The scanner does not answer.");
    return records::Decode<SCANNER_STATUS>(buffer);
}

SheetResult SheetScanner::ScanSheet(int& counter)
{
    if (!device_)
        return SheetResult::NothingToScan;
    if (!WaitForSheet()) {
        if (!Stopping())
            return SheetResult::ScannerGone;
        sink_.Beep(false);
        return SheetResult::Stopped;
    }

    Sheet sheet;
    try {
        StartSheet(sheet, counter);
        TakeSheet(sheet);
        FinishSheet(sheet);
    } catch (...) {
        sheet.file.reset(); // leaves no file, and a rescanned one as it was
        platform::Show({.message = msg::ScanFailed(platform::CurrentFailure().text),
                        .icon = platform::Icon::Error,
                        .caption = msg::ScanErrorCaption().text});
    }
    EndSheet();
    sink_.SheetEnded();
    if (Stopping()) {
        sink_.Beep(false);
        return SheetResult::Stopped;
    }
    if (sheet.file) {
        const ScannedFile scanned{
            .path = sheet.path,
            .width = sheet.width,
            .rows = sheet.rows,
            .percentage = sheet.status.Percentage,
            .fileSize = platform::GetFileInfo(sheet.path).value_or(platform::FileInfo{}).size,
            .rescan = sheet.rescan};
        // Shown once more for the whole file: the rounds saw only what had reached it so far.
        ShowWritten(sheet.lines->Received(), scanned.fileSize);
        lastFile_ = sheet.path;
        ++scanned_;
        sink_.SheetScanned(scanned);
    }
    return SheetResult::NextSheet;
}

bool SheetScanner::WaitForSheet()
{
    request_ = {};
    request_.Length = RingRows;
    request_.BytesPerLine = RingRowBytes;
    request_.StartTime = platform::FormatTime(platform::LocalNow(), "%I:%M:%S %p");
    request_.FileName = lastFile_;
    for (;;) {
        if (Stopping())
            return false;
        request_.Answer = JOB2::NoBuffer;
        if (!device_->Exchange(GetBuffer, request_) || request_.Answer == CannotGoOn)
            return false;
        if (request_.Answer != JOB2::NoBuffer)
            return true;
        Pause(WaitPause);
    }
}

void SheetScanner::StartSheet(Sheet& sheet, int& counter)
{
    sink_.SheetStarted();
    if (!device_->Exchange(StartScan, request_))
        throw platform::Error("The scanner does not start.");
    for (int poll = 0; poll < MostStartPolls && !Stopping(); ++poll) {
        sheet.status = Poll(SCANNER_STATUS::StoredSize);
        if (!sheet.status.IsValid())
            break;
        const auto state = static_cast<ScanState>(sheet.status.State());
        if (state == ScanState::Rescan) {
            // The scanner says so on every poll; the number goes back once.
            if (!std::exchange(sheet.rescan, true) && counter > 0)
                --counter;
            sink_.Show(ScanField::Status, std::string(msg::ScanRepeating.wording));
        } else if (state == ScanState::Busy) {
            sink_.Show(ScanField::Status, std::string(msg::ScanInsertOriginal.wording));
            Pause(BusyPause);
        } else {
            break;
        }
    }

    ++counter;
    sheet.path = DialogFileName(choices_.folder, choices_.pattern, counter, choices_.format);
    const std::string name = platform::StemOf(sheet.path);
    sheet.panelText = platform::FileExists(sheet.path) ? msg::ScanRepeatedSheet(name).text
                                                       : msg::ScanSheetName(name).text;
    records::SCANNER_PANEL_TEXT panel{.Text = sheet.panelText};
    device_->Exchange(ShowSheetText, panel);

    const auto memory = device_->Buffer(request_.Answer, RingStart + RingBytes);
    sheet.lines.emplace(memory, kind_, RingStart, RingBytes);
}

void SheetScanner::TakeSheet(Sheet& sheet)
{
    std::uint64_t previous = 0;
    bool stillOnce = false;
    bool lineShown = false;
    while (!Stopping() && !sheet.ended) {
        const auto roundStart = Clock::now();
        sheet.status = Poll(SCANNER_STATUS::ShortSize);
        const SCANNER_STATUS& status = sheet.status;
        sheet.lines->Collect(status.RingFree);
        const std::uint64_t written = sheet.lines->Received();

        const SizeMode mode = ModeOf(status);
        const bool validWidth = status.SheetWidth >= NarrowestSheet &&
                                (mode == SizeMode::Other || status.SheetWidth <= WidestReported);
        if (!sheet.file)
            sheet.width = validWidth ? status.SheetWidth : FullWidth;
        int limit = static_cast<int>(RingRows);
        if (mode == SizeMode::Fixed) {
            const int fixed = units_.SizeToDots(status.FixedLength);
            limit = fixed > LongestFixedLength ? static_cast<int>(RingRows)
                                               : std::max(fixed, ShortestLimit);
        }

        // What the dialog shows, every round.
        sink_.Show(
            ScanField::WidthMode,
            std::string(status.AutomaticLength ? msg::ChoiceYes.wording : msg::ChoiceNo.wording));
        const std::string unknown(msg::ScanValueUnknown.wording);
        sink_.Show(ScanField::SizeMode,
                   !validWidth                ? unknown
                   : mode == SizeMode::Detect ? std::string(msg::ScanSizeWidthFound.wording)
                   : mode == SizeMode::Fixed  ? std::string(msg::ScanSizeFixed.wording)
                                              : std::string(msg::ScanSizeOther.wording));
        if (validWidth || mode == SizeMode::Other) {
            const double dotInches = 1.0 / records::BaseDpi;
            const int shownWidth =
                mode == SizeMode::Fixed ? units_.SizeToDots(status.FixedWidth) : sheet.width;
            sink_.Show(ScanField::ShownWidth, Inches(shownWidth * dotInches));
            const bool showLimit = mode == SizeMode::Fixed && !status.AutomaticLength;
            if (showLimit || sheet.rows > RowsShownFrom)
                sink_.Show(ScanField::Length, Inches((showLimit ? limit : sheet.rows) * dotInches));
            const double trimTenths = status.TrimLength;
            sink_.Show(ScanField::Trim, units_.inches
                                            ? Inches(trimTenths / 10)
                                            : msg::ScanWholeMillimetres(status.TrimLength).text);
            sink_.Show(ScanField::ReportedWidth, Inches(status.SheetWidth * dotInches));
            sink_.Show(ScanField::Percentage,
                       platform::LocalNumber(status.Percentage / 10.0, 1) + "%");
            sink_.Show(ScanField::Status, std::string(sheet.rescan ? msg::ScanRescanLine.wording
                                                                   : msg::ScanTakingLine.wording) +
                                              sheet.panelText);
        }

        if (written <= LeadInBytes) {
            // The line blinks while the sheet is not yet under way.
            lineShown = !lineShown;
            sink_.Show(ScanField::Status, lineShown ? sheet.panelText : "");
        } else {
            const auto state = static_cast<ScanState>(status.State());
            if ((state == ScanState::Off || state == ScanState::Attention) &&
                kind_ != ScannerKind::Copier && !std::exchange(sheet.faultShown, true))
                platform::Tell(msg::ScannerFault);
            if (mode == SizeMode::Fixed && !status.AutomaticLength)
                sheet.rowLimit = limit;

            if (written == previous) {
                if (stillOnce)
                    sheet.ended = true;
                stillOnce = true;
                Pause(std::chrono::duration_cast<std::chrono::milliseconds>(
                    choices_.recheckTime - (Clock::now() - roundStart)));
            } else {
                stillOnce = false;
            }
            previous = written;

            if (!sheet.file) {
                sheet.rowLimit = std::min(sheet.rowLimit, limit);
                plotengine::ScanOutput output{.path = sheet.path,
                                              .format = choices_.format,
                                              .tiled = choices_.tiled,
                                              .resolution = choices_.resolution,
                                              .deliveredResolution = records::BaseDpi,
                                              .layout = graphics::RasterLayout::Station,
                                              .description = choices_.description};
                sheet.file.emplace(output, sheet.width);
            }
            records::BitmapHead rows = sheet.lines->TakeRows(sheet.width, sheet.ended);
            rows.height = std::min(rows.height, std::max(0, sheet.rowLimit - 2 - sheet.rows));
            if (rows.height > 0) {
                sheet.rows += rows.height;
                sheet.file->Write(rows);
                if (choices_.realTimeView)
                    sink_.ShowRows(rows);
            }
            ShowWritten(written, sheet.file->Size());
        }
        if (!sheet.ended)
            Pause(std::chrono::duration_cast<std::chrono::milliseconds>(
                choices_.loopTime - (Clock::now() - roundStart)));
    }
}

void SheetScanner::ShowWritten(std::uint64_t raw, std::uint64_t fileBytes)
{
    if (raw != 0 && fileBytes > SmallestFileShown) {
        const auto saved = static_cast<std::int64_t>(raw) - static_cast<std::int64_t>(fileBytes);
        sink_.ShowRatio(static_cast<int>(100 - saved * 100 / std::int64_t(raw)));
    }
    sink_.Show(ScanField::BytesWritten, msg::ByteCount(fileBytes).text);
}

void SheetScanner::FinishSheet(Sheet& sheet)
{
    if (!sheet.file)
        return;
    if (Stopping()) {
        // A sheet cut short is no sheet: it leaves no file.
        sheet.file.reset();
        return;
    }
    const SCANNER_STATUS& status = sheet.status;
    const SizeMode mode = ModeOf(status);
    int lines = sheet.rows;
    int across = sheet.width;
    std::optional<DetectedPaper> paper;
    if (mode == SizeMode::Detect || mode == SizeMode::Fixed) {
        across = mode == SizeMode::Detect ? plotengine::SnapScannedWidth(sheet.width, units_.inches,
                                                                         units_.wideMetricRoll)
                                          : units_.SizeToDots(status.FixedWidth);
        if (!status.AutomaticLength || choices_.ignoreAutoLength) {
            paper = MatchPaper(across, sheet.rows, papers_, units_.inches);
            if (paper) {
                paper->across = std::min(paper->across, across);
                lines = std::max(lines, paper->along);
            }
        }
    } else if (!status.AutomaticLength) {
        lines = std::max(lines, units_.SizeToDots(status.FixedLength));
    }

    const int trim = units_.TenthsToDots(status.TrimLength);
    int length = trim < lines ? lines - trim : lines;
    int declaredWidth = 0;
    if (choices_.tiled && mode != SizeMode::Other) {
        const int candidate = paper ? paper->across : across;
        declaredWidth = sheet.width - candidate <= FarthestPaperInside ? candidate : sheet.width;
        if (paper)
            length = std::min(length, paper->along);
    }
    sheet.file->Finish(lines, length, declaredWidth);
    sheet.rows = length;
    sink_.Beep(true);
}

void SheetScanner::EndSheet()
{
    request_.Copies = request_.JobNumber = 0;
    device_->Exchange(HandOver, request_);
}

} // namespace shopfloor::scan
