#include "graphics/output/plot_output.h"

#include "graphics/output/channel/channel.h"
#include "graphics/output/forms/plot_control_header.h"
#include "graphics/output/plot/hpgl_writer.h"
#include "graphics/output/plot/postscript_writer.h"
#include "platform/error.h"
#include "platform/paths.h"

namespace graphics {
namespace {

using records::Destination;
using records::FileFormat;
using records::Image;
using records::OutputMode;
using records::PrinterOptions;

constexpr int WuqPort = 1;
/// The job file that lists a run's output files, beside them.
constexpr const char* JobFileName = "OUTPUT.JOB";
constexpr Destination RasterVariants = Destination::RasterVariantA | Destination::RasterVariantB;

bool CanBePrinted(FileFormat format)
{
    using enum FileFormat;
    constexpr auto Unassigned = static_cast<FileFormat>(21);
    constexpr FileFormat Never[] = {
        None, Unknown, WordPerfectGraphic, OleDocument,   Dgn,        Zip, Archive,
        Bmp,  Jpeg,    Unassigned,         KeywordTicket, PlotControl};
    return std::ranges::find(Never, format) == std::end(Never);
}

Image* Prepare(Image& drawing, const PrepareOptions& options)
{
    Image* prepared = &drawing;
    const bool ready = CanBePrinted(drawing.FileFormat) &&
                       PrepareImageForRender(prepared, options) == PrepareResult::Ready;
    return ready && IsRenderedFormat(prepared->FileFormat) ? prepared : nullptr;
}

void CloseAll(Image& drawing)
{
    drawing.Close();
    for (const auto& member : drawing.Members())
        CloseAll(*member);
    if (drawing.ContainerPage())
        CloseAll(*drawing.ContainerPage());
}

/// Marks a drawing as being put out, and closes it afterwards.
class InOutput {
public:
    explicit InOutput(Image& drawing)
        : drawing_(drawing), wasBusy_(std::exchange(drawing.Busy, true))
    {}
    InOutput(const InOutput&) = delete;
    InOutput& operator=(const InOutput&) = delete;
    ~InOutput()
    {
        CloseAll(drawing_);
        drawing_.Busy = wasBusy_;
    }

private:
    Image& drawing_;
    bool wasBusy_;
};

LineOverrides LinesOf(const PrinterOptions& options)
{
    return {options.AllLinesOnePixel, options.AllLinesMono, options.AllLinesSolid};
}

PostScriptOptions PostScriptOptionsOf(const OutputSettings& settings, int copies)
{
    const PrinterOptions& printer = settings.printer;
    PostScriptOptions options{LinesOf(printer), printer.PostScriptMargin, std::nullopt,
                              settings.compression.value_or(RunCompression(printer))};
    if (printer.CalsOutMode != OutputMode::File) {
        // A port or printer takes its bands as run-length images, as it always has; only a file
        // follows the raster file choice.
        options.bands = Compression::PackBits;
        options.printer = {.tray = settings.selectsTrays ? printer.SelectedTray : 0,
                           .duplex = printer.DuplexMode,
                           .tumble = printer.Tumble,
                           .staple = printer.Staple != 0,
                           .copies = std::max(copies, 1),
                           .collate = printer.DigitalCollation};
    }
    return options;
}

std::string StreamName(const PrinterOptions& options)
{
    return options.CalsOutMode == OutputMode::Port ? PortName(options.LptPort)
                                                   : options.PrinterPort;
}

} // namespace

Compression RunCompression(const PrinterOptions& options)
{
    using enum Compression;
    constexpr Compression Choices[] = {Cals, Group4, Huffman, PackBits, None};
    if (options.CalsOutMode != OutputMode::File)
        return Cals;
    return options.FileFormat >= 0 && options.FileFormat < std::ssize(Choices)
               ? Choices[options.FileFormat]
               : Group4;
}

Image* PrepareForOutput(Image& drawing, const PrepareOptions& options)
{
    Image* const prepared = Prepare(drawing, options);
    if (prepared == nullptr)
        return nullptr;
    for (const auto& member : prepared->Members()) {
        const bool ready = member->Prepared && IsRenderedFormat(member->FileFormat);
        if (member->Visible && !ready && Prepare(*member, options) == nullptr)
            throw platform::Error(fmt::format(
                "{} cannot be printed, because {}, which belongs on its sheet, cannot be read.",
                drawing.FileName, member->FileName));
    }
    return prepared;
}

std::unique_ptr<Channel> OpenStreamChannel(const PrinterOptions& options,
                                           const std::string& documentName)
{
    switch (options.CalsOutMode) {
    case OutputMode::Printer: return OpenPrinterChannel(options.PrinterPort, documentName);
    case OutputMode::Port: return OpenPortChannel(options.LptPort);
    default: return nullptr;
    }
}

PlotOutput::PlotOutput(OutputSettings settings) : settings_(std::move(settings))
{
    files_.ReplaceOwn(settings_.ownEarlierFiles);
}

PlotOutput::~PlotOutput() = default;

void PlotOutput::BeginSet(int sheets, const std::string& jobName)
{
    const PrinterOptions& printer = settings_.printer;
    SendToWuq(JdhSetHeader(printer));
    if (!Is(Destination::PostScript) || printer.UseCopiesField)
        return;
    EndSet();
    setChannel_ = OpenStreamChannel(printer, jobName);
    if (setChannel_)
        setWriter_ = std::make_unique<PostScriptWriter>(
            *setChannel_, PostScriptOptionsOf(settings_, printer.Sets), sheets, jobName);
}

void PlotOutput::AnnounceLastDrawing()
{
    SendToWuq(JdhClosingHeader());
}

void PlotOutput::EndSet()
{
    const std::unique_ptr<Channel> channel = std::move(setChannel_);
    if (const std::unique_ptr<PostScriptWriter> writer = std::move(setWriter_)) {
        writer->EndDocument();
        channel->Finish();
    }
}

PlotResult PlotOutput::PlotImageToOutput(Image& drawing, const SheetFormat& format,
                                         const std::string& outputName)
{
    const InOutput inOutput(drawing);
    ProtectSources(drawing);
    const Image* const prepared = PrepareForOutput(drawing, settings_.prepare);
    if (prepared == nullptr)
        return {};
    ProtectSources(*prepared);

    Sheet sheet(*prepared, format, OptionsFor(*prepared));
    PlotResult result;
    result.printed = true;
    if (HoldsSet()) {
        WriteIntoSet(sheet);
        return result;
    }

    const PrinterOptions& printer = settings_.printer;
    std::unique_ptr<Channel> channel;
    if (Is(Destination::Wuq))
        channel = OpenPortChannel(WuqPort);
    else if (!Is(RasterVariants))
        channel = OpenStreamChannel(printer, drawing.FileName);
    if (!channel) {
        // The same drawing may come again as a copy, at an address that another one had before.
        const std::string key = fmt::format("{} {}", fmt::ptr(&drawing), drawing.FileName);
        // A raster variant is the drawing's own, beside it: it is made again, never twice.
        files_.ReplaceWanted(Is(RasterVariants));
        result.file = files_.Claim(WantedFile(*prepared, outputName), key);
        channel = OpenFileChannel(result.file);
    }
    Write(sheet, *channel, result.file.empty() ? StreamName(printer) : result.file);
    channel->Finish();

    if (printer.WriteJobFile && printer.CalsOutMode == OutputMode::File &&
        !Is(Destination::Wuq | RasterVariants))
        result.jobFile =
            files_.Claim(platform::JoinPath(files_.Folder(printer), JobFileName), JobFileName);
    return result;
}

Compression PlotOutput::RasterCompression() const
{
    return settings_.compression.value_or(RunCompression(settings_.printer));
}

SheetOptions PlotOutput::OptionsFor(const Image& drawing) const
{
    SheetOptions options;
    options.autoRotate = TurnsToPage(settings_.allowAutoRotate, drawing, settings_.printer);
    options.rotateFixUp = options.autoRotate && RotateFixUpIsOn();
    options.marginCut = Is(Destination::PostScript) ? PostScriptMarginCut(settings_.printer) : 0;
    options.invert = settings_.invert;
    options.page = settings_.page;
    options.bands = settings_.bands;
    return options;
}

std::string PlotOutput::WantedFile(const Image& drawing, const std::string& outputName)
{
    // The raster variants are written beside the drawing.
    if (Is(RasterVariants))
        return StripShortExtension(drawing.FileName) + ".CAL";

    const bool pageOfDocument =
        drawing.FileFormat == FileFormat::TiffIntel && !drawing.RZMFileName.empty();
    const std::string& source = !outputName.empty() ? outputName
                                : pageOfDocument    ? drawing.RZMFileName
                                                    : drawing.FileName;
    const bool cals = RasterCompression() == Compression::Cals;
    const char* const extension = Is(Destination::Hpgl2)        ? ".PLT"
                                  : Is(Destination::PostScript) ? ".PS"
                                  : cals                        ? ".CAL"
                                                                : ".TIF";
    return platform::JoinPath(files_.Folder(settings_.printer),
                              StripShortExtension(platform::FileNameOf(source)) + extension);
}

void PlotOutput::ProtectSources(const Image& drawing)
{
    files_.Protect(drawing.FileName);
    // Converted code is only a stand-in: the customer's file is the one that its head names.
    files_.Protect(GetJuvHeaderTitle(drawing).value_or(""));
    for (const auto& member : drawing.Members())
        ProtectSources(*member);
}

void PlotOutput::SendToWuq(const std::string& header) const
{
    if (!Is(Destination::Wuq))
        return;
    const std::unique_ptr<Channel> port = OpenPortChannel(WuqPort);
    port->WriteText(header);
    port->Finish();
}

void PlotOutput::Write(Sheet& sheet, Channel& channel, const std::string& title) const
{
    const PrinterOptions& printer = settings_.printer;
    if (Is(Destination::Hpgl2)) {
        HpglWriter writer(channel, {LinesOf(printer), printer.SendAsRtl, settings_.rtlGroup4,
                                    settings_.xRtlAdjust});
        sheet.WritePlot(writer, printer.SendAsRtl);
    } else if (Is(Destination::PostScript)) {
        const int copies = printer.DigitalCollation ? 1 : sheet.Drawing().Copies;
        PostScriptWriter writer(channel, PostScriptOptionsOf(settings_, copies), 1, title);
        sheet.WritePlot(writer, printer.SendAsRtl);
        writer.EndDocument();
    } else {
        // A TIFF file must begin with its own header, so only CALS gets the plot-control one.
        const Compression compression = RasterCompression();
        if (Is(Destination::RasterFile) && printer.UseJdxHeaders &&
            compression == Compression::Cals)
            channel.WriteText(JdhImageHeader(printer, sheet.Drawing()));
        sheet.WriteRaster(channel, {.compression = compression, .tiled = printer.UseTiledTiff});
    }
}

void PlotOutput::WriteIntoSet(Sheet& sheet)
{
    try {
        sheet.WritePlot(*setWriter_, settings_.printer.SendAsRtl);
    } catch (...) {
        // The pages before this one are still to come out.
        setWriter_->AbandonPage();
        throw;
    }
}

} // namespace graphics
