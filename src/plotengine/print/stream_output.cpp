#include "plotengine/print/stream_output.h"

#include "graphics/output/forms/plot_control_header.h"
#include "graphics/output/plot_output.h"
#include "platform/paths.h"
#include "plotengine/print/controller_link.h"

namespace plotengine {

using graphics::Compression;
using records::Destination;
using records::OutputMode;

void StreamOutput::Write(graphics::Sheet& sheet, const PlacedSheet& placed, const SheetOrder& order)
{
    const records::PrinterOptions& options = placed.options;
    const std::unique_ptr<graphics::Channel> channel = Open(order);
    if (placed.pjlDrawer)
        channel->WriteText(BuildPjlHeader(*placed.pjlDrawer));
    if (output_ == Destination::RasterFile && options.UseJdxHeaders)
        channel->WriteText(graphics::JdhImageHeader(options, placed.drawing));
    sheet.WriteRaster(*channel,
                      {.compression = output_ == Destination::NetworkPlotter ? Compression::Cals
                                                                             : Compression::Group4,
                       .layout = graphics::RasterLayout::Engine});
    if (placed.pjlDrawer && options.CalsOutMode == OutputMode::Printer)
        channel->WriteText(BuildPjlTrailer());
    channel->Finish();
}

void StreamOutput::EndSet(std::uint32_t setId)
{
    auto set = files_.extract(setId);
    if (!set.empty())
        set.mapped().ReleaseFolder();
}

std::unique_ptr<graphics::Channel> StreamOutput::Open(const SheetOrder& order)
{
    const records::PrinterOptions& options = order.set.Options;
    const records::Image& drawing = order.drawing;
    if (auto stream = graphics::OpenStreamChannel(options, drawing.FileName))
        return stream;
    if (options.CalsOutMode == OutputMode::Tcp) {
        if (!link_)
            throw SheetStopped(PrintResult::NoOutput, "There is no link to a network printer.");
        return link_->OpenStream(ReachablePrinterAddress(*link_));
    }

    graphics::OutputFiles& files = files_[order.setId];
    files.Protect(drawing.FileName);
    // Converted code is only a stand-in: the customer's file is the one that its head names.
    files.Protect(graphics::GetJuvHeaderTitle(drawing).value_or(""));
    for (const std::string& source : order.sources)
        files.Protect(source);
    const std::string name = graphics::StripShortExtension(platform::FileNameOf(drawing.FileName)) +
                             (output_ == Destination::NetworkPlotter ? ".CAL" : ".TIF");
    // Any mode beyond the known ones writes beside the drawing.
    const std::string folder = options.CalsOutMode == OutputMode::File
                                   ? files.Folder(options)
                                   : platform::FolderOf(drawing.FileName);
    return graphics::OpenFileChannel(
        files.Claim(platform::JoinPath(folder, name), std::to_string(drawing.SheetNumber)));
}

} // namespace plotengine
