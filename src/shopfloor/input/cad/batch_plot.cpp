#include "shopfloor/input/cad/batch_plot.h"

#include "platform/error.h"
#include "platform/paths.h"
#include "shopfloor/input/cad/batch_plot_files.h"
#include "shopfloor/input/fresh_files.h"
#include "shopfloor/input/step_watch.h"

#include <fmt/format.h>

#include <map>

namespace shopfloor {
namespace {

using records::FileFormat;
using records::Image;

void WriteBeside(const Image& drawing, std::string_view extension, std::string_view text)
{
    const std::string path = BatchPlotPath(drawing, extension);
    // A drawing may have any name, even that of one of these files.
    if (platform::SamePath(path, drawing.FileName))
        throw platform::Error(fmt::format("The batch plot would write over {}.", path));
    platform::ReplaceFile(path, text);
}

/// Throws when a file cannot be written.
void WriteOrders(StepWatch& watch, std::span<Image* const> drawings)
{
    for (Image* drawing : drawings) {
        if (!watch.ShowLine(drawing->FileName))
            throw platform::Cancelled();
        if (platform::HasExtension(drawing->FileName, PlotFileExtension))
            throw platform::Error(
                fmt::format("The plot of {} would be written over it.", drawing->FileName));
        WriteBeside(*drawing, PenConfigurationExtension, PenConfigurationText(*drawing));
        drawing->Close();
    }
    WriteBeside(*drawings.front(), BatchListExtension, BatchListText(drawings));
}

/// The setting is a path, which may hold blanks, or a command line.
platform::Command BatchCommand(const std::string& setting, const std::string& listFile)
{
    std::vector<std::string> words = platform::SplitCommandLine(setting);
    if (words.empty() || platform::FindProgram(setting))
        words = {setting};
    words.push_back(platform::ResolvePath(listFile));
    return {words.front(), {words.begin() + 1, words.end()}};
}

/// Fills in the plot file of each drawing, as far as this run has written them.
BatchPlotCode Plot(ConversionContext& context, std::span<Image* const> drawings,
                   std::vector<std::optional<std::string>>& plots)
{
    const auto folderOf = [](const Image* drawing) {
        return platform::FolderOf(platform::AbsolutePath(drawing->FileName));
    };
    StepWatch watch(context, {ConversionKind::BatchPlot, drawings.front()->FileName});
    std::map<std::string, FreshFiles> folders;
    try {
        WriteOrders(watch, drawings);
        for (const Image* drawing : drawings)
            folders.try_emplace(folderOf(drawing), folderOf(drawing));
    } catch (const platform::Cancelled&) {
        return BatchStopped;
    } catch (const platform::Error& failure) {
        TellCannotProcess(drawings.front()->FileName, failure.what());
        return BatchStopped;
    }

    const auto command = BatchCommand(context.values.Cad.R14Execute,
                                      BatchPlotPath(*drawings.front(), BatchListExtension));
    if (const ProgramEnd end = RunExternalConverter(command, watch); end != ProgramEnd::Ended)
        return end == ProgramEnd::NotStarted ? BatchNotStarted : BatchStopped;
    for (const Image* drawing : drawings)
        plots.push_back(
            folders.at(folderOf(drawing))
                .Find(platform::FileNameOf(BatchPlotPath(*drawing, PlotFileExtension))));
    return BatchPlotted;
}

/// Asked before the drawing gives up its own file for it.
bool IsOfKnownFormat(const std::string& path)
{
    Image probe;
    probe.FileName = path;
    graphics::DetectImageFile(probe);
    return probe.FileFormat != FileFormat::Unknown && !IsCad(probe.FileFormat);
}

} // namespace

BatchPlotCode RunBatchPlot(ConversionContext& context, std::span<Image* const> drawings,
                           const std::function<bool(Image&)>& convert)
{
    if (drawings.empty())
        return BatchPlotted;
    std::vector<std::optional<std::string>> plots;
    BatchPlotCode code = Plot(context, drawings, plots);

    for (std::size_t index = 0; index < plots.size() && !context.cancelled; ++index) {
        Image& drawing = *drawings[index];
        const auto& plot = plots[index];
        if (!plot || !IsOfKnownFormat(*plot)) {
            TellCannotProcess(drawing.FileName,
                              "The batch-plot program has made no usable plot of it.");
            return plot ? BatchPlotUnknown : BatchPlotMissing;
        }
        context.SwitchFile(drawing, *plot);
        if (!convert(drawing))
            code = BatchStopped;
    }
    return code;
}

} // namespace shopfloor
