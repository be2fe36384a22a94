#include "shopfloor/output/destinations/stream_destination.h"

#include "platform/error.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "shopfloor/jobs/dots.h"
#include "shopfloor/jobs/job.h"
#include "shopfloor/output/destinations/pass_through.h"
#include "shopfloor/output/drawing_checks.h"

namespace shopfloor::output {

using records::BaseDpi;
using records::Destination;
using records::Image;
using records::OutputMode;

bool StreamDestination::TakesAsItIs(const Image& drawing) const
{
    return run_.GoesTo(Destination::Hpgl2) &&
           run_.GetJob().Context().Rules().IsImagePassThrough(drawing);
}

void StreamDestination::BeginRun(std::span<Image* const> drawings, Image* banner)
{
    const WorkingValues& values = run_.Values();
    graphics::OutputSettings settings;
    settings.destination = run_.Request().destination;
    settings.printer = run_.Options();
    // A drawing's own copies are sent one by one, so the set header must not multiply them.
    if (run_.GoesTo(Destination::Wuq) && settings.printer.UseCopiesField)
        settings.printer.Sets = 1;
    if (settings.printer.CalsOutMode == OutputMode::File &&
        settings.printer.CalsOutDirectory.empty())
        throw platform::Error("No output folder is set. Choose one in the printer settings.");
    settings.invert = values.Job.InvertImage;
    settings.rtlGroup4 = values.Print.RtlGroup4;
    settings.xRtlAdjust = values.Print.XRtlAdjust;
    settings.selectsTrays = values.Print.PostScriptUseWuqExtensions;
    // Jobs come from anywhere, also from other stations, and share output folders: a job printed
    // again replaces what it wrote itself, and nothing else. A queue prints each job it takes once.
    for (const auto& [path, file] : run_.GetJob().WrittenOutputs())
        settings.ownEarlierFiles.push_back(file);
    settings.bands.progress = &run_.Monitor();
    output_.emplace(std::move(settings));

    for (const Image* drawing : run_.GetJob().AllDrawings()) {
        output_->Files().Protect(drawing->FileName);
        output_->Files().Protect(graphics::GetJuvHeaderTitle(*drawing).value_or(""));
    }
    output_->BeginSet(static_cast<int>(drawings.size()) + (banner ? 1 : 0), run_.JobName());
}

void StreamDestination::Print(Image& drawing, const SheetOrder& order)
{
    if (TakesAsItIs(drawing))
        return PassThrough(drawing, order);

    // The window tells of this sheet before any question about its pens.
    run_.Monitor().BeginSheet(drawing, drawing.PaperWidth, drawing.PaperHeight, order.copies);
    Image& sheet = sheets_[&drawing] = run_.Convert(drawing);
    ConfirmPens(sheet);
    const int resolution = Resolution();
    SetPaperResolution(sheet, resolution);
    const bool turned = TurnsPage(sheet, order);
    const graphics::SheetFormat format{turned ? sheet.PaperHeight : sheet.PaperWidth,
                                       (turned ? sheet.PaperWidth : sheet.PaperHeight) +
                                           sheet.ExtraLength,
                                       resolution, resolution};
    run_.Monitor().BeginSheet(drawing, jobs::Rescaled(format.width, resolution, BaseDpi),
                              jobs::Rescaled(format.length, resolution, BaseDpi), order.copies);

    graphics::OutputSettings& settings = output_->Settings();
    settings.allowAutoRotate = turned;
    settings.page = run_.PageOptionsFor(sheet);
    settings.prepare.open = settings.page.open;
    const bool layered = drawing.FileFormat == records::FileFormat::Rzm;
    const graphics::PlotResult result =
        output_->PlotImageToOutput(sheet, format, layered ? drawing.FileName : "");
    if (!result.printed)
        throw platform::Error("Its file can no longer be read.");

    jobFile_ = result.jobFile;
    Written(result.file);
    run_.GetTally().Hold({&drawing, order, format.width, format.length, resolution, result.file});
    if (!output_->HoldsSet())
        run_.GetTally().Commit();
}

void StreamDestination::EndRun(bool)
{
    try {
        // The pages before a stop do come out, so that a resumed run can go on behind them.
        output_->EndSet();
        run_.GetTally().Commit();
        if (!jobFile_.empty()) {
            SaveOutputJob();
            Written(jobFile_);
        }
    } catch (...) {
        // Whatever came out is the queue's, though the job file that should list it is missing.
        platform::Guarded([&] { output_->Files().ReleaseFolder(); });
        throw;
    }
    // Only now may a queue that the folder lies in take it: its job file lists every sheet.
    output_->Files().ReleaseFolder();
}

void StreamDestination::Written(const std::string& file)
{
    if (file.empty())
        return;
    if (const std::optional<platform::FileInfo> info = platform::GetFileInfo(file))
        run_.GetJob().WrittenOutputs().insert_or_assign(info->path, *info);
}

int StreamDestination::Resolution() const
{
    const int chosen = run_.Options().CalsOutResolution;
    return chosen > 0 && !run_.GoesTo(Destination::Wuq) ? chosen : BaseDpi;
}

bool StreamDestination::TurnsPage(const Image& sheet, const SheetOrder& order) const
{
    const records::PrinterOptions& options = run_.Options();
    const bool toPostScriptPrinter =
        run_.GoesTo(Destination::PostScript) && options.CalsOutMode != OutputMode::File;
    const int widest = jobs::Rescaled(run_.Values().Print.MaxPrinterWidth, BaseDpi, Resolution());
    return graphics::TurnsToPage(order.autoRotate, sheet, options) &&
           sheet.PaperWidth > sheet.PaperHeight &&
           (toPostScriptPrinter || sheet.PaperWidth > widest);
}

void StreamDestination::PassThrough(const Image& drawing, const SheetOrder& order)
{
    Image measured = drawing.CopyAlone();
    SetPaperResolution(measured, Resolution());
    run_.Monitor().BeginSheet(drawing, drawing.PaperWidth, drawing.PaperHeight, order.copies);
    const std::string file = PrintImagePassThrough(run_, drawing, output_->Files());
    // Passed through into its own folder, the output is the customer's file itself.
    if (file != graphics::GetJuvHeaderTitle(drawing).value_or(drawing.FileName))
        Written(file);
    run_.GetTally().Add(
        {&drawing, order, measured.PaperWidth, measured.PaperHeight, Resolution(), file});
}

/// It lists the files under the names that they really got.
void StreamDestination::SaveOutputJob() const
{
    jobs::Job outputs(run_.GetJob().Context());
    static_cast<jobs::JobBlocks&>(outputs) = run_.GetJob();
    std::string extension;
    for (const OutputSheet& sheet : run_.GetTally().Delivered()) {
        auto entry = std::make_unique<Image>(sheet.drawing->Stored());
        entry->FileName = sheet.file;
        extension = platform::ExtensionOf(sheet.file);
        outputs.Insert(std::move(entry));
    }
    jobs::SaveOptions options;
    options.OutputJobExtension = extension;
    options.KeepConverted = true;
    outputs.SaveCopy(jobFile_, options);
}

} // namespace shopfloor::output
