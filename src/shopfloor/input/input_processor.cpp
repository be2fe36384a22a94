#include "shopfloor/input/input_processor.h"

#include "graphics/drawing/drawing_file.h"
#include "graphics/drawing/prepare.h"
#include "platform/error.h"
#include "shopfloor/input/cad/batch_plot.h"
#include "shopfloor/input/cad/dwg_libraries.h"
#include "shopfloor/input/conversion_job.h"
#include "shopfloor/input/layered_documents.h"
#include "shopfloor/input/plot_converters.h"
#include "shopfloor/input/plot_engines.h"
#include "shopfloor/input/postscript_converter.h"
#include "shopfloor/input/preprocessor.h"
#include "shopfloor/input/processing_keys.h"

namespace shopfloor {

using records::FileFormat;
using records::Image;

/// Hands each drawing to the converter of its format.
class InputProcessor::Dispatcher {
public:
    /// The one conversion that the program admits at a time.
    class Turn {
    public:
        explicit Turn(Dispatcher& dispatcher) : busy_(dispatcher.busy)
        {
            busy_ = true;
            dispatcher.context.cancelled = false;
        }
        Turn(const Turn&) = delete;
        Turn& operator=(const Turn&) = delete;
        ~Turn() { busy_ = false; }

    private:
        bool& busy_;
    };

    explicit Dispatcher(Configuration& configuration) : context(configuration) {}

    /// Both within a Turn.
    ConversionResult Prepare(Image*& drawing);
    int BatchPlot(std::span<Image* const> drawings);

    ConversionContext context;
    DwgLibraries dwg{context};
    bool busy = false;
    int convertAllPasses = 0;

private:
    int Convert(Image& drawing);
    int ConvertTarnixDrawing(Image& drawing);

    template <class Options>
    int Run(int (*converter)(ConversionContext&, Options&, Image&), Image& drawing)
    {
        Options* options = drawing.DecoderState.Get<Options>();
        return options ? converter(context, *options, drawing) : NothingConverted;
    }
};

int InputProcessor::Dispatcher::Convert(Image& drawing)
{
    using enum FileFormat;
    switch (drawing.FileFormat) {
    case PostScript:
    case Pdf: return RunPostScriptConverter(context, drawing);
    case CalComp: return Run(RunCalcompConverter, drawing);
    case Hpgl:
    case Hpgl2: return Run(RunHpglConverter, drawing);
    case Cgm: return Run(RunCgmConverter, drawing);
    case PlotParameters: return Run(RunParConverter, drawing);
    case Zmf: return Run(RunZmfConverter, drawing);
    case KeywordTicket:
        if (ConversionJob* job = JobOf(drawing))
            job->ImportJobTicketFile(drawing.FileName);
        return NothingConverted;
    case Dgn:
    case Zip:
    case PlotControl: return NothingConverted;
    default: return IsCad(drawing.FileFormat) ? ConvertTarnixDrawing(drawing) : Converted;
    }
}

int InputProcessor::Dispatcher::ConvertTarnixDrawing(Image& drawing)
{
    auto* settings = drawing.DecoderState.Get<records::TarnixPlotSettings>();
    if (!settings)
        return NothingConverted;
    dwg.ResetFlags(convertAllPasses > 0);
    if (context.values.Cad.UseR14 && !settings->Converted)
        return BatchPlot(std::array{&drawing});
    return dwg.RunDwgConversion(*settings, drawing);
}

int InputProcessor::Dispatcher::BatchPlot(std::span<Image* const> drawings)
{
    return RunBatchPlot(context, drawings, [this](Image& plot) {
        Image* drawing = &plot;
        return Prepare(drawing).ready;
    });
}

ConversionResult InputProcessor::Dispatcher::Prepare(Image*& drawing)
{
    int converterCode = Converted;
    graphics::PrepareOptions options;
    options.open = context.OpenOptionsFor(*drawing);
    options.preprocess = [&](Image& opened) { return RunFilePreprocessor(context, opened); };
    options.convert = [&](Image& opened) {
        converterCode = Convert(opened);
        return static_cast<graphics::PrepareResult>(converterCode);
    };
    options.loadPage = LoadLayeredDocumentPage;
    options.autoPaperSize = context.values.Job.AutoPaperSize;
    if (ConversionJob* job = JobOf(*drawing))
        options.choosePaper = [job](Image& prepared) { job->AutoSelectPaperSize(prepared); };

    const std::string source = drawing->FileName;
    const FileFormat sourceFormat = drawing->FileFormat;
    ConversionResult result = {ConversionStopped};
    try {
        result.code = static_cast<int>(graphics::PrepareImageForRender(drawing, options));
    } catch (const platform::Cancelled&) {
        context.cancelled = true;
    } catch (const platform::Error& failure) {
        TellCannotProcess(source, failure.what());
    }

    const bool hasFormat =
        drawing->FileFormat != FileFormat::None && drawing->FileFormat != FileFormat::Unknown;
    result.ready = result.code == Converted ||
                   (result.code == Preprocessed && converterCode == Converted && hasFormat);
    result.cancelled = context.cancelled;
    if (drawing->Owner && (drawing->FileName != source || drawing->FileFormat != sourceFormat))
        drawing->Owner->DrawingChanged(*drawing);
    return result;
}

InputProcessor::InputProcessor(Configuration& configuration)
    : dispatcher_(std::make_unique<Dispatcher>(configuration))
{
    RegisterPassThroughKeys(configuration.Tree);
    RegisterRZMPreprocessSettings(configuration.Tree);
}

InputProcessor::~InputProcessor() = default;

InputHooks& InputProcessor::Hooks()
{
    return dispatcher_->context.hooks;
}

graphics::OpenOptions InputProcessor::OpenOptionsFor(const Image& drawing) const
{
    return dispatcher_->context.OpenOptionsFor(drawing);
}

void InputProcessor::DetectImageFile(Image& drawing) const
{
    graphics::DetectImageFile(drawing, OpenOptionsFor(drawing));
}

bool InputProcessor::OCXValidatePImage(Image& drawing) const
{
    return graphics::ValidatePImage(drawing, OpenOptionsFor(drawing));
}

bool InputProcessor::OpenQuietly(Image& drawing) const
{
    const records::FileFormat format = drawing.FileFormat;
    try {
        if (!graphics::IsOpen(drawing))
            graphics::OpenDrawing(drawing, OpenOptionsFor(drawing));
        // Detection finds no kind in a file that is gone or cannot be read.
        if (drawing.FileFormat != records::FileFormat::Unknown ||
            format == records::FileFormat::Unknown)
            return true;
    } catch (const platform::Error&) {
    }
    drawing.FileFormat = format;
    return false;
}

ConversionResult InputProcessor::ConvertImage(Image*& drawing)
{
    if (IsConverting())
        return {NothingConverted};
    const Dispatcher::Turn turn(*dispatcher_);
    return dispatcher_->Prepare(drawing);
}

bool InputProcessor::IsConverting() const
{
    return dispatcher_->busy;
}

int InputProcessor::WriteTarnixBatchPlotFiles(std::span<Image* const> drawings)
{
    if (IsConverting())
        return BatchNotStarted;
    const Dispatcher::Turn turn(*dispatcher_);
    return platform::Guarded(int{BatchStopped}, [&] { return dispatcher_->BatchPlot(drawings); });
}

DwgLibraries& InputProcessor::Dwg()
{
    return dispatcher_->dwg;
}

InputProcessor::ConvertAllPass::ConvertAllPass(InputProcessor& input) : input_(input)
{
    if (input_.dispatcher_->convertAllPasses++ == 0 && !input_.IsConverting())
        input_.Dwg().ResetFlags(false);
}

InputProcessor::ConvertAllPass::~ConvertAllPass()
{
    --input_.dispatcher_->convertAllPasses;
}

} // namespace shopfloor
