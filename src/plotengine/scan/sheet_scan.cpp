#include "plotengine/scan/sheet_scan.h"

#include "platform/clock.h"
#include "platform/error.h"
#include "platform/paths.h"
#include "platform/station.h"
#include "plotengine/device/plotter_device.h"
#include "plotengine/scan/scan_panel.h"
#include "records/units.h"
#include "uistrings/scanner.h"

namespace plotengine {
namespace {

using namespace std::chrono_literals;
using records::BaseDpi;
using records::JOB2;
using records::SCAN_DEVICE_STATUS;
using Shared = ScanRun::Shared;

constexpr int LongestSheet = 35'200;
constexpr int WidestRowBytes = 1800;
constexpr int MostEmptyPolls = 32;
/// Up to here what has come may be only the scanner settling.
constexpr std::uint64_t LeadInBytes = 1000;
constexpr int StillPollsAtEnd = 2;
constexpr int FewLines = 400;

int PanelResolution(int code, int otherwise)
{
    constexpr int Resolutions[] = {200, 300, 400, 600};
    return code >= 1 && code <= std::ssize(Resolutions) ? Resolutions[code - 1] : otherwise;
}

ScanFormat PanelFormat(const SCAN_DEVICE_STATUS& panel)
{
    if (panel.FileType != PanelFileType::Tiff)
        return ScanFormat::Cals;
    switch (panel.TiffCompression) {
    case 1: return ScanFormat::TiffPlain;
    case 2: return ScanFormat::TiffGroup3;
    case 4: return ScanFormat::TiffPackBits;
    default: return ScanFormat::TiffGroup4;
    }
}

/// Margins are in tenths of an inch or of a millimetre.
int MarginLines(int tenths, bool inches, int resolution)
{
    return tenths * resolution / (inches ? 10 : 254);
}

int MaximumLength(const SCAN_DEVICE_STATUS& panel, bool inches)
{
    constexpr int Shortest = 1600;
    const int fixed = FixedLengthLines(panel, inches, BaseDpi);
    return panel.SizeMode == PanelSize::Fixed && fixed <= 4 * LongestSheet
               ? std::max(fixed, Shortest)
               : LongestSheet;
}

} // namespace

SheetScan::SheetScan(ScanRun& run)
    : run_(run), context_(run.options.context), device_(*context_.device)
{}

void SheetScan::ScanSheet()
{
    if (!GetBuffer())
        return run_.RequestStop();

    const auto reportingFailure = [&](auto work) {
        try {
            work();
        } catch (...) {
            file_.reset();
            run_.messages.ShowSuppressibleMessage(msg::ScanFailed(platform::CurrentFailure().text),
                                                  msg::ScanErrorCaption().text);
            run_.Pause(1s); // a lasting fault must not keep the thread spinning
        }
    };
    reportingFailure([&] {
        if (!device_.Exchange(DeviceCall::StartScan, request_))
            throw platform::Error("The scanner does not start.");
        WaitForSheet();
        if (run_.StopRequested())
            return;
        AnnounceSheet();
        ReadSheet();
        Complete();
    });

    request_.Copies = request_.JobNumber = 0;
    device_.Exchange(IsCopier() ? DeviceCall::EndCopierScan : DeviceCall::HandOver, request_);
    reportingFailure([&] { HandOn(); });
    Count();
    run_.TellHost(ScanEndedMessage);
}

bool SheetScan::GetBuffer()
{
    run_.ShowStatus(msg::ScanGettingBuffer.wording);
    request_.Length = LongestSheet;
    request_.BytesPerLine = WidestRowBytes;
    request_.Flags = records::DeviceJobFlags::ScanSheet;
    request_.StartTime = platform::FormatTime(platform::LocalNow(), "%I:%M:%S %p");
    request_.FileName = run_.WithShared([](Shared& shared) { return shared.files.NextFileName; });
    while (request_.Answer == JOB2::NoBuffer) {
        if (run_.StopRequested() || !device_.Exchange(DeviceCall::GetBuffer, request_) ||
            request_.Answer == JOB2::Refused)
            return false;
        if (request_.Answer == JOB2::NoBuffer) {
            run_.Pause(50ms);
            run_.messages.ShowSuppressibleMessage(
                "Cannot get buffer.  Possible solutions: Reboot, change yzo.sys (re-install), or "
                "get 256 megs of memory.",
                "Error", platform::Icon::None);
        }
    }
    const std::uint32_t ringSize = IsCopier() ? request_.HalfBandLength : FixedScanRingSize;
    const std::size_t ringStart = ScanRingStart(context_.kind);
    lines_.emplace(device_.Buffer(request_.Answer, ringStart + ringSize), context_.kind, ringStart,
                   ringSize);
    return true;
}

void SheetScan::Poll()
{
    panel_.PollMark = -1;
    if (!device_.Exchange(DeviceCall::ReadScanStatus, panel_))
        throw platform::Error("The scanner does not answer.");
    if (!context_.writeFiles)
        panel_.OutputMode = PanelOutput::PreviewOnly;
    if (!IsCopier() || !panel_.IsValid())
        return;
    if ((panel_.StateWord & SCAN_DEVICE_STATUS::CancelCopySet) != 0)
        run_.options.consumer->CancelCopySet();
    if ((panel_.StateWord & SCAN_DEVICE_STATUS::EndCopySet) != 0)
        run_.options.consumer->EndCopySet();
}

void SheetScan::WaitForSheet()
{
    for (int polls = 1; !run_.StopRequested(); ++polls) {
        Poll();
        if (!panel_.IsValid())
            return;
        if (IsCopier()) {
            repeated_ |= (panel_.StateWord & SCAN_DEVICE_STATUS::CopyOnlySheet) != 0;
            if (State() == ScannerState::Scanning)
                return;
            polls = 0;
        } else if (State() != ScannerState::Empty || polls > MostEmptyPolls) {
            return;
        }
        run_.ShowStatus(msg::ScanInsertOriginal.wording);
        run_.Pause(250ms);
    }
}

bool SheetScan::PreviewOnly() const
{
    return panel_.OutputMode != PanelOutput::File && panel_.OutputMode != PanelOutput::FileAndCopy;
}

/// A sheet may be laid in long after the wait for it has ended, so this runs again with its data.
void SheetScan::ChooseOutput()
{
    if (!IsCopier() && !repeated_ && panel_.IsValid() && State() == ScannerState::Rescan) {
        repeated_ = true;
        run_.ShowStatus(msg::ScanRepeating.wording);
    }

    const SCAN_SETTINGS& settings = context_.settings;
    if (context_.kind == ScannerKind::Halving) {
        const bool tiff = panel_.FileType == PanelFileType::Tiff;
        output_.format = !tiff                                 ? ScanFormat::Cals
                         : settings.format == ScanFormat::Cals ? ScanFormat::TiffGroup4
                                                               : settings.format;
        output_.tiled = settings.tiled;
        output_.resolution = settings.resolution == BaseDpi / 2 ? BaseDpi / 2 : BaseDpi;
        output_.deliveredResolution = BaseDpi;
    } else {
        output_.format = PreviewOnly() ? ScanFormat::Cals : PanelFormat(panel_);
        output_.tiled = panel_.TiffLayout == PanelTiledLayout;
        output_.resolution = output_.deliveredResolution =
            PreviewOnly() ? BaseDpi : PanelResolution(panel_.Resolution, BaseDpi);
    }

    if (PreviewOnly())
        output_.path.clear();
    else if (Rescans())
        output_.path = platform::WithExtension(run_.lastFile, ExtensionOf(output_.format));
    else
        output_.path = run_.MakeNextFileName(output_.format);
    if (PreviewOnly() && IsCopier() && !repeated_) {
        const std::string& folder = run_.options.copyFolder;
        output_.path = platform::JoinPath(
            folder.empty() ? platform::TempFolder() : folder,
            msg::ScanSheetName(fmt::format("{}.{}", run_.sheetNumber, run_.copySet)).text);
    }
    run_.WithShared([&](Shared& shared) {
        shared.status.ShowOutput(output_.format, output_.resolution);
        shared.status[ScanText::FileName] = PreviewOnly() ? "" : output_.path;
    });
}

void SheetScan::AnnounceSheet()
{
    if (IsCopier() && !repeated_ &&
        (panel_.NewCopySet || panel_.SetMode == PanelSetMode::LastDrawing)) {
        run_.sheetNumber = 1;
        ++run_.copySet;
    }
    ChooseOutput();

    const int fileNumber = run_.WithShared([](Shared& shared) { return shared.files.NextNumber; });
    const bool onlyCopied = PreviewOnly() && IsCopier();
    sheetText_ = repeated_    ? msg::ScanRepeatedSheet(fileNumber).text
                 : onlyCopied ? msg::ScanCopySheet(run_.sheetNumber).text
                              : msg::ScanSheetName(run_.sheetNumber).text;
    records::SCAN_DISPLAY_TEXT display;
    display.Line1 = repeated_ ? sheetText_ : output_.path;
    display.Line2 = onlyCopied ? output_.path : "";
    device_.Exchange(DeviceCall::ShowSheetText, display);
}

void SheetScan::ReadSheet()
{
    bool blink = false;
    for (int stillPolls = 0; stillPolls < StillPollsAtEnd && !run_.StopRequested();) {
        Poll();
        const bool moved = lines_->Collect(panel_.RingFree);
        const int linesBefore = sheet_.lines;
        if (lines_->Received() <= LeadInBytes) {
            run_.ShowStatus((blink = !blink) ? sheetText_ : "");
        } else {
            if (rowWidth_ == 0)
                BeginData();
            const bool fault = State() == ScannerState::Off || State() == ScannerState::Fault;
            if (!IsCopier() && panel_.IsValid() && fault && !std::exchange(faultShown_, true))
                run_.messages.ShowSuppressibleMessage(msg::ScannerFault, "Scanner");
            stillPolls = moved ? 0 : stillPolls + 1;
            TakeRows(false);
        }
        ShowProgress();
        run_.Pause(moved && sheet_.lines - linesBefore < FewLines ? 350ms : 150ms);
    }
}

void SheetScan::BeginData()
{
    ChooseOutput();
    const int resolution = output_.deliveredResolution;
    sheet_ = {.width = SheetWidth(panel_, resolution),
              .resolution = resolution,
              .leadingLines = MarginLines(panel_.LeadingMargin, context_.inches, resolution),
              .trailingLines = MarginLines(panel_.TrailingMargin, context_.inches, resolution)};
    rowWidth_ = std::max(sheet_.width, panel_.ScannedWidth);
    linesToSkip_ = sheet_.leadingLines / 2 * 2;
    request_.Length = MaximumLength(panel_, context_.inches);
    request_.BytesPerLine = records::BitmapHead::RowBytesFor(rowWidth_);

    run_.ShowStatus(sheetText_);
    run_.WithShared([](Shared& shared) { shared.preview.Clear(); });
    run_.TellHost(ScanBeganMessage);
    if (!output_.path.empty())
        file_.emplace(output_, rowWidth_);
}

void SheetScan::TakeRows(bool sheetEnded)
{
    records::BitmapHead rows = lines_->TakeRows(rowWidth_, sheetEnded);
    const int skipped = std::min(linesToSkip_, rows.height);
    linesToSkip_ -= skipped;
    if (skipped == rows.height)
        return;
    rows = rows.Rows(skipped, rows.height - skipped);
    sheet_.lines += rows.height;
    if (file_)
        file_->Write(rows);
    if (!context_.settings.livePreview)
        return;
    run_.WithShared([&](Shared& shared) {
        for (int y = 0; y < rows.height; ++y)
            shared.preview.AddLine(rows.RowSpan(y));
    });
    run_.TellHost(PreviewGrewMessage);
}

void SheetScan::ShowProgress()
{
    run_.WithShared([&](Shared& shared) {
        shared.status.ShowSheet(panel_, context_.inches, output_.deliveredResolution, sheet_.lines);
        if (file_)
            shared.status.ShowFile(lines_->Received(), file_->Size());
    });
}

void SheetScan::Complete()
{
    if (rowWidth_ == 0)
        return;
    TakeRows(true);
    if (!file_)
        return;
    const SheetCompletion completion =
        CompleteSheetSize(sheet_, panel_, context_, run_.customSizes);
    if (completion.lines == 0)
        throw platform::Error("Its leading margin is longer than the original.");
    file_->Finish(completion.lines, completion.declaredLength);
    finalLength_ = completion.declaredLength;

    ShowProgress();
    if (panel_.AutomaticLength && panel_.SizeMode == PanelSize::Fixed)
        run_.WithShared([&](Shared& shared) {
            shared.status.ShowFoundLength(context_.inches, sheet_.resolution, sheet_.lines);
        });
}

void SheetScan::HandOn()
{
    ScanConsumer& consumer = *run_.options.consumer;
    if (run_.StopRequested() || finalLength_ == 0 || repeated_)
        return;
    const auto at = [&](int pixels, int resolution) {
        return static_cast<int>(std::int64_t{pixels} * resolution / sheet_.resolution);
    };
    if (!PreviewOnly()) {
        records::ODBC_SCAN scan;
        scan.Width = at(sheet_.width, output_.resolution);
        scan.Length = at(finalLength_, output_.resolution);
        scan.Percentage = panel_.Percentage;
        scan.FileSize = static_cast<int>(std::min<std::uint64_t>(file_->Size(), INT32_MAX));
        scan.Resolution = output_.resolution;
        scan.ScanFileFormat = static_cast<int>(output_.format);
        scan.FileName = output_.path;
        consumer.Account(scan);
    }
    if (!IsCopier())
        return;
    if (!PreviewOnly())
        run_.OfferFile(output_.path);
    consumer.Copy(output_.path, panel_, at(sheet_.width, BaseDpi), at(finalLength_, BaseDpi));
}

void SheetScan::Count()
{
    if (!PreviewOnly() && !Rescans()) {
        run_.WithShared([](Shared& shared) { ++shared.files.NextNumber; });
        run_.lastFile = output_.path;
    }
    ++run_.sheetNumber;
    run_.MakeNextFileName(output_.format);
}

} // namespace plotengine
