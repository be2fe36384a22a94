#include "shopfloor/output/destinations/device_destination.h"

#include "graphics/output/channel/channel.h"
#include "graphics/output/sheet.h"
#include "platform/error.h"
#include "platform/file.h"
#include "plotengine/device/page_transfer.h"
#include "shopfloor/output/drawing_checks.h"
#include "shopfloor/shell/station.h"
#include "uistrings/print_progress.h"

namespace shopfloor::output {
namespace {

using namespace std::chrono_literals;
using plotengine::MemoryAnswer;
using plotengine::PrintStage;
using records::Destination;
using records::DeviceJobFlags;
using records::Image;

constexpr int MostCopies = 999;
constexpr int LargestVolume = 99;
constexpr int HighWord = 0x10000;
constexpr auto MemoryPause = 150ms;

void AskForManualFeed()
{
    if (platform::Ask(msg::InsertManualSheet, platform::Buttons::OkCancel,
                      platform::Icon::Question) == platform::Answer::Cancel)
        throw platform::Cancelled();
}

} // namespace

DeviceDestination::DeviceDestination(RunContext& run, AttachedPlotter& plotter)
    : run_(run), plotter_(plotter), placement_(run, plotter.Rolls())
{
    plotter.Rolls().SetDestination(run.Request().destination);
    plotter.Rolls().SetPaper34is30(run.Options().Paper34is30);
}

void DeviceDestination::Print(Image& drawing, const SheetOrder& order)
{
    if (order.copies > MostCopies)
        throw platform::Error(fmt::format("The plotter makes at most {} copies.", MostCopies));
    // The window tells of this sheet before any question about its pens or its roll.
    run_.Monitor().BeginSheet(drawing, drawing.PaperWidth, drawing.PaperHeight, order.copies);
    Image sheet = run_.Convert(drawing);
    ConfirmPens(sheet);
    SetPaperResolution(sheet, records::BaseDpi);
    records::PrinterOptions options = run_.Options();
    if (options.UseJobFoldSettings)
        options.SetFold(sheet.Fold);
    else
        sheet.Fold = options.Fold();

    std::optional<platform::TemporaryPath> prePrinted;
    if (NeedsPrePrint(sheet, order)) {
        prePrinted = platform::TemporaryPath::NewFile(".tif", run_.Values().Folders.Converted);
        sheet = PrePrint(sheet, prePrinted->Path());
    }
    if (run_.GoesTo(Destination::Qyv) && options.DrawerMode == plotter_.Rolls().ManualDrawer())
        AskForManualFeed();
    const graphics::RollChoice roll = placement_.Place(sheet, options, order.autoRotate);

    graphics::SheetOptions rendering;
    rendering.invert = run_.Values().Job.InvertImage;
    rendering.page = run_.PageOptionsFor(sheet);
    const graphics::SheetFormat format{roll.bytesPerLine * 8, PageLength(sheet, roll)};
    graphics::Sheet page(sheet, format, std::move(rendering));
    run_.Monitor().BeginSheet(drawing, format.width, format.length, order.copies,
                              roll.statusNumber);

    // The manual feed takes one sheet at a time.
    for (int left = roll.manualFeed ? order.copies : 1; left > 0; --left) {
        records::JOB2 job =
            JobRecord(sheet, options, roll, roll.manualFeed ? 1 : order.copies, order.position);
        job.Length = format.length;
        job.FileName = drawing.FileName;
        Send(page, job);
    }
    run_.GetTally().Add({&drawing, order, format.width, format.length});
}

bool DeviceDestination::NeedsPrePrint(const Image& sheet, const SheetOrder& order) const
{
    const bool hasMembers =
        std::ranges::any_of(sheet.Members(), [](const auto& member) { return member->Visible; });
    return run_.GoesTo(Destination::Qyv) && order.autoRotate &&
           (sheet.Fold.FolderOptions != 0 || hasMembers) &&
           run_.GetStation().Tree().GetSettingBool("PRINT/SETTINGS/_Q250PAR/TIFFPREPRINT");
}

/// Makes one raster of the drawing and its members, which then turn as one.
Image DeviceDestination::PrePrint(const Image& sheet, const std::string& file)
{
    graphics::SheetOptions rendering;
    rendering.page = run_.PageOptionsFor(sheet);
    rendering.bands.progress = &run_.Monitor();
    const auto channel = graphics::OpenFileChannel(file);
    graphics::Sheet(sheet, {sheet.PaperWidth, sheet.PaperHeight}, std::move(rendering))
        .WriteRaster(*channel, {.compression = graphics::Compression::Group4});
    channel->Finish();

    Image raster = graphics::DrawingOfFile(file);
    raster.PaperWidth = sheet.PaperWidth;
    raster.Media = sheet.Media;
    raster.Fold = sheet.Fold;
    raster.AutoRotate = sheet.AutoRotate;
    raster.RollFit = sheet.RollFit;
    raster.FitToRoll = sheet.FitToRoll;
    raster.AvoidSpecialRolls = sheet.AvoidSpecialRolls;
    raster.ExtraLength = sheet.ExtraLength;
    return raster;
}

int DeviceDestination::PageLength(const Image& sheet, const graphics::RollChoice& roll) const
{
    const int longest = plotter_.Rolls().Table().at(roll.drawer).MaxLength;
    const bool cutSheet =
        run_.GoesTo(Destination::Marjel) && longest > 0 && longest != records::Roll::Endless;
    return plotengine::PageLengthFor(cutSheet ? longest - 1 : roll.size.along + sheet.ExtraLength,
                                     run_.Options().MinLength, run_.Request().destination);
}

records::JOB2 DeviceDestination::JobRecord(Image& sheet, records::PrinterOptions& options,
                                           const graphics::RollChoice& roll, int copies,
                                           SetPosition position)
{
    records::JOB2 job;
    job.Copies = job.JobNumber = copies;
    job.Drawer = roll.drawer;
    job.BytesPerLine = roll.bytesPerLine;
    job.StartTime = platform::FormatTime(platform::LocalNow(), "%I:%M:%S %p");
    if (options.FoldMode == 1 || options.FoldMode == 2)
        job.Flags = static_cast<DeviceJobFlags>(options.FoldMode);
    if (run_.GoesTo(Destination::Xerox)) {
        const int volume = options.UseVolume ? std::max(copies, options.VolumeCount) : copies;
        job.CopyOptions = roll.manualFeed ? 1 : std::clamp(volume, 1, LargestVolume);
        return job;
    }

    job.Flags |= static_cast<DeviceJobFlags>(position);
    const records::DeviceStatusBlock& status = run_.Monitor().Status().block;
    if (run_.GoesTo(Destination::Marjel)) {
        job.JobNumber = status.Sets * HighWord + status.TotalDone % status.SheetsPerSet + 1;
        job.CopyOptions = static_cast<int>(sheet.Media) * HighWord + options.UseDropDown;
        plotter_.Finishing().FillFoldParameters(job, sheet, options, 0, &status);
    } else {
        plotter_.Finishing().FillOutputFinishing(job, sheet, options, &status);
    }
    return job;
}

void DeviceDestination::Send(graphics::Sheet& page, const records::JOB2& job)
{
    plotengine::TransferOptions options;
    options.destination = run_.Request().destination;
    options.progress = [this](PrintStage stage) {
        return run_.Monitor().ReportPrintProgress(static_cast<int>(stage));
    };
    options.beforeHandOver = [this] { StopIfPlotterAsks(); };
    plotengine::PageTransfer transfer(plotter_.Device(), job, std::move(options));
    for (;;) {
        StopIfPlotterAsks();
        const MemoryAnswer answer = transfer.RequestMemory();
        if (answer == MemoryAnswer::Granted)
            break;
        if (answer == MemoryAnswer::Refused)
            throw platform::Error(msg::PlotterRefusesPage(job.FileName));
        run_.Monitor().Wait(MemoryPause, static_cast<int>(PrintStage::Waiting));
    }
    transfer.Send([&](const records::BitmapHead& band, int row) { page.DrawBand(band, row); });
}

void DeviceDestination::StopIfPlotterAsks()
{
    if (!run_.GoesTo(Destination::Marjel) || plotter_.Rolls().RefreshOrClear())
        return;
    run_.Monitor().Request(StopRequest::Cancel);
    throw platform::Cancelled();
}

} // namespace shopfloor::output
