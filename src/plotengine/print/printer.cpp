#include "plotengine/print/printer.h"

#include "controllerlink/lpd_connection.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/progress.h"
#include "platform/station.h"
#include "plotengine/print/controller_output.h"
#include "plotengine/print/device_job.h"
#include "plotengine/print/stream_output.h"
#include "records/units.h"
#include "uistrings/print_progress.h"

namespace plotengine {
namespace {

using records::Destination;
using records::DeviceJobFlags;

constexpr std::chrono::milliseconds MemoryPause{150};
constexpr int LargestRepeatedSide = 38'400;
/// More rows than this make no page faster, and only delay the answer to Cancel.
constexpr int MostBandRows = 1024;

EngineOptions DrawingOnly()
{
    records::PRINTING_SET settings;
    settings.AllowRotation = true;
    settings.Options = DefaultPrintOptions();
    return {.settings = std::move(settings)};
}

/// How often a drawing is sent, and how many copies the output is to make of each.
struct CopyPlan {
    int calls = 1;
    int copies = 1;
};

CopyPlan PlanCopies(const SheetOrder& order, bool outputMakesCopies)
{
    const records::PrinterOptions& options = order.set.Options;
    const records::Image& drawing = order.drawing;
    if (!drawing.Visible)
        return {.calls = 0};
    if (options.DigitalCollation && options.UseCopiesField)
        return {drawing.Copies >= options.Sets,
                order.flags == DeviceJobFlags::FirstSheet ? options.Sets : 1};
    if (options.DigitalCollation)
        return {1, HasAny(order.flags, DeviceJobFlags::FirstSheet) ? options.Sets : 1};

    const int copies = options.UseCopiesField ? drawing.Copies : options.Sets;
    if (!outputMakesCopies ||
        std::max(drawing.PaperWidth, drawing.PaperHeight) > LargestRepeatedSide)
        return {copies, 1};
    return {copies > 0 || !options.UseCopiesField, copies};
}

} // namespace

struct CPrinter::Outputs {
    Outputs(const EngineOptions& options, Destination output, const EngineMessages& messages)
        : rolls(options.device.get(), output, graphics::RollRules::Engine),
          layout(rolls, output, messages),
          finishing(rolls),
          stream(output, options.controller),
          controller(options, messages)
    {}

    graphics::DeviceRolls rolls;
    SheetLayout layout;
    graphics::FinishingOrders finishing;
    StreamOutput stream;
    ControllerOutput controller;
};

CPrinter::CPrinter() : EngineRenderer(DrawingOnly().settings), options_(DrawingOnly()) {}

CPrinter::CPrinter(EngineOptions options, const EngineMessages& messages)
    : EngineRenderer(options.settings),
      options_(std::move(options)),
      output_(options_.OutputFlags()),
      outputs_(std::make_unique<Outputs>(options_, output_, messages))
{
    PenImage().LoadNewPenSet(platform::FileExists(options_.patternFile)
                                 ? options_.patternFile
                                 : platform::JoinPath(platform::ProgramFolder(), "DEFAULT.SET"));
}

CPrinter::~CPrinter() = default;

SheetResult CPrinter::Print8845(const SheetOrder& order)
{
    const CopyPlan plan =
        PlanCopies(order, !HasAny(output_, Destination::RasterFile | Destination::NetworkPlotter));
    SheetResult sheet;
    for (int call = 0; call < plan.calls && sheet.result == PrintResult::Printed; ++call)
        sheet = OnPrint8845(order, plan.copies);
    return sheet;
}

SheetResult CPrinter::OnPrint8845(const SheetOrder& order, int copies)
{
    SheetResult failure;
    try {
        return PrintSheet(order, copies);
    } catch (const SheetStopped& stopped) {
        failure = stopped.Outcome();
    } catch (const controllerlink::LpdError& error) {
        failure = {PrintResult::Failed, error.GetMessage(), error.Caption()};
    } catch (const platform::Cancelled&) {
        failure = {PrintResult::Cancelled};
    } catch (...) {
        failure = {PrintResult::Failed, platform::CurrentFailure()};
    }
    platform::Guarded([&] { EndSet(order.setId, false); });
    return failure;
}

void CPrinter::EndSet(std::uint32_t setId, bool complete)
{
    if (!outputs_)
        return;
    outputs_->stream.EndSet(setId);
    if (!complete && output_ == Destination::Controller)
        outputs_->controller.GiveUp(setId);
}

SheetResult CPrinter::PrintSheet(const SheetOrder& order, int copies)
{
    const bool toDevice = HasAny(output_, DeviceKinds);
    if (!outputs_ || (toDevice && !options_.device))
        throw SheetStopped(PrintResult::NoOutput, "There is no plotter to print on.");

    const records::Image drawing = Opened(order);
    // The window tells of this sheet before any question about its roll, not of the one before.
    if (!UpdatePrintJob(ProgressOf(PrintStage::Rasterising, order, copies)))
        throw platform::Cancelled();
    for (;;) {
        if (toDevice)
            BeforeDeviceCall();
        PlacedSheet placed = outputs_->layout.Place(drawing, order.set);
        if (!toDevice)
            SendToStream(placed, order, copies);
        else if (!SendToDevice(placed, order, copies))
            continue;
        return {.printedWidth = toDevice ? placed.bytesPerLine * 8 : placed.size.across,
                .printedLength = placed.pageLength,
                .resolution = placed.resolution,
                .media = placed.roll ? placed.roll->media : records::Media::None};
    }
}

records::Image CPrinter::Opened(const SheetOrder& order) const
{
    records::Image drawing = order.drawing;
    try {
        graphics::OpenToRender(drawing, PageOptionsFor(drawing, order.set).open);
    } catch (const platform::Error& failure) {
        throw SheetStopped(PrintResult::NotPrintable, failure.GetMessage());
    }
    return drawing;
}

/// False when the roll is not ready, and the choice is to be made again.
bool CPrinter::SendToDevice(PlacedSheet& placed, const SheetOrder& order, int copies)
{
    const auto progress = [&](PrintStage stage) {
        return UpdatePrintJob(stage, placed, order, copies);
    };
    graphics::Sheet sheet(placed.drawing, {placed.bytesPerLine * 8, placed.pageLength},
                          SheetOptionsFor(order));
    const records::JOB2 job =
        MakeDeviceJob(placed, output_, copies, order.flags, outputs_->finishing);
    PageTransfer transfer(*options_.device, job, {output_, options_.swapFolder, progress, [this] {
                                                      StopIfDeviceAsks();
                                                      BeforeHandOver();
                                                  }});

    for (MemoryAnswer answer; (answer = transfer.RequestMemory()) != MemoryAnswer::Granted;) {
        if (answer == MemoryAnswer::Refused)
            throw SheetStopped(PrintResult::Refused, msg::PlotterRefusesPage(job.FileName));
        if (!progress(PrintStage::Waiting) || !Pause(MemoryPause))
            throw platform::Cancelled();
        BeforeDeviceCall();
        StopIfDeviceAsks();
        if (outputs_->rolls.Table()[job.Drawer].SheetFlag)
            return false;
    }
    transfer.Send([&](const records::BitmapHead& band, int row) { sheet.DrawBand(band, row); });
    AfterHandOver(order, job.Finishing.JobNumber);
    return true;
}

void CPrinter::SendToStream(const PlacedSheet& placed, const SheetOrder& order, int copies)
{
    platform::CallbackProgress progress([&](const platform::ProgressState&) {
        return UpdatePrintJob(PrintStage::Rasterising, placed, order, copies);
    });
    platform::ReportOrThrow(&progress, {});
    if (output_ == Destination::Controller) {
        if (auto patterns = outputs_->controller.BeginSheet(order))
            PenImage().SetPatterns(std::move(patterns));
    }

    int rows = BandRows(order.set.BandMemory, placed.bytesPerLine);
    if (rows == 0)
        rows = BandRows(options_.settings.BandMemory, placed.bytesPerLine);
    graphics::SheetOptions options = SheetOptionsFor(order);
    if (rows != 0)
        options.bands.rows = std::min(rows, MostBandRows);
    options.bands.progress = &progress;
    graphics::Sheet sheet(
        placed.drawing,
        {placed.size.across, placed.pageLength, placed.resolution, placed.resolution},
        std::move(options));

    if (output_ == Destination::Controller)
        outputs_->controller.WriteSheet(sheet, order);
    else
        outputs_->stream.Write(sheet, placed, order);
}

graphics::SheetOptions CPrinter::SheetOptionsFor(const SheetOrder& order) const
{
    graphics::SheetOptions options;
    options.invert = order.set.Invert;
    options.page = PageOptionsFor(order.drawing, order.set);
    return options;
}

void CPrinter::StopIfDeviceAsks()
{
    if (outputs_->rolls.Refresh())
        return;
    outputs_->rolls.ClearJob();
    throw platform::Error("The job was stopped at the plotter.");
}

PrintProgress CPrinter::ProgressOf(PrintStage stage, const SheetOrder& order, int copies) const
{
    const records::Image& drawing = order.drawing;
    return {.stage = stage,
            .output = output_,
            .file = drawing.FileName,
            .job = order.set.JobPath,
            .media = drawing.Media,
            .copies = copies,
            .width = static_cast<double>(drawing.PaperWidth) / records::BaseDpi,
            .length = static_cast<double>(drawing.PaperHeight) / records::BaseDpi,
            .set = order.progress};
}

bool CPrinter::UpdatePrintJob(PrintStage stage, const PlacedSheet& placed, const SheetOrder& order,
                              int copies)
{
    PrintProgress progress = ProgressOf(stage, order, copies);
    if (placed.roll)
        progress.roll = placed.roll->statusNumber;
    progress.width = placed.size.across / static_cast<double>(placed.resolution);
    progress.length = placed.pageLength / static_cast<double>(placed.resolution);
    return UpdatePrintJob(progress);
}

bool CPrinter::UpdatePrintJob(const PrintProgress& progress)
{
    if (options_.display && !options_.display->UpdatePrintJob(progress))
        return false;
    const std::scoped_lock lock(interruptMutex_);
    return !interrupted_;
}

void CPrinter::Interrupt()
{
    const std::scoped_lock lock(interruptMutex_);
    interrupted_ = true;
    interruption_.notify_all();
}

bool CPrinter::Pause(std::chrono::milliseconds time)
{
    std::unique_lock lock(interruptMutex_);
    return !interruption_.wait_for(lock, time, [&] { return interrupted_; });
}

int BandRows(std::uint32_t bandMemory, int bytesPerLine)
{
    constexpr std::int64_t SpareRows = 60;
    const std::int64_t rows = std::int64_t{bandMemory} / std::max(bytesPerLine, 4) - SpareRows;
    return static_cast<int>(std::max<std::int64_t>(rows, 0) / 2 * 2);
}

} // namespace plotengine
