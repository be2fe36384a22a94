#include "shopfloor/input/conversion_context.h"

#include "platform/station.h"
#include "shopfloor/input/conversion_job.h"
#include "shopfloor/input/layered_documents.h"
#include "shopfloor/input/plot_converters.h"
#include "uistrings/drawing.h"

namespace shopfloor {
namespace {

using records::FileFormat;
using records::Image;

void StartConverter(Image& drawing, const WorkingValues& values)
{
    records::Attachment& state = drawing.DecoderState;
    if (drawing.FileFormat == FileFormat::CalComp) {
        DetectCalcompParameters(state.Emplace<CalcompOptions>(), drawing.Data,
                                values.Input.CalcompResolution);
    } else if (IsHpgl(drawing.FileFormat)) {
        state.Emplace<HpglOptions>().Resolution = values.Input.HpglResolution;
    } else if (IsCad(drawing.FileFormat)) {
        state.Emplace<records::TarnixPlotSettings>(WithoutConversionState(values.Cad.Plot));
    } else {
        state.Emplace<ConverterOptions>();
    }
}

} // namespace

records::TarnixPlotSettings WithoutConversionState(records::TarnixPlotSettings plot)
{
    plot.Converted = false;
    plot.OutputPath.clear();
    plot.LastWord = 0;
    return plot;
}

graphics::OpenOptions ConversionContext::OpenOptionsFor(const Image& drawing) const
{
    graphics::OpenOptions options;
    options.formats = graphics::FormatSupport::Convertible;
    options.ignorePlotControl = values.Job.IgnoreJdx;
    options.textSheet = values.Input.AsciiConversionParameters;
    if (const ConversionJob* job = JobOf(drawing))
        options.labels = job->Labels();
    options.startConverter = [this](Image& opened) { StartConverter(opened, values); };
    options.startDocument = StartLayeredDocument;
    return options;
}

void ConversionContext::SwitchFile(Image& drawing, const std::string& path) const
{
    const graphics::OpenOptions options = OpenOptionsFor(drawing);
    drawing.FileName = path;
    drawing.Close();
    // Size and resolution were those of the former file.
    drawing.Prepared = false;
    graphics::DetectImageFile(drawing, options);
    if (drawing.FileFormat == FileFormat::VectorCode)
        drawing.HorzDPI = drawing.VertDPI = 0;
    graphics::ValidatePImage(drawing, options);
}

bool ConversionContext::AdoptConvertedFile(Image& drawing, const std::string& path) const
{
    const records::StoredImage stored = drawing;
    const records::OpenImageState open = drawing;
    const records::ImageWorkingState working = drawing;

    SwitchFile(drawing, path);
    if (graphics::IsRenderedFormat(drawing.FileFormat) && graphics::IsOpen(drawing))
        return true;

    drawing.Stored() = stored;
    static_cast<records::OpenImageState&>(drawing) = open;
    static_cast<records::ImageWorkingState&>(drawing) = working;
    if (drawing.Owner)
        drawing.Owner->DrawingChanged(drawing);
    TellCannotProcess(drawing.FileName, "Its converter has written no usable drawing.");
    return false;
}

std::optional<platform::Module> LoadConverterLibrary(std::string_view name)
{
    return platform::Module::Load(fmt::format("{}/converters/{}", platform::ProgramFolder(), name));
}

void TellCannotProcess(std::string_view subject, std::string_view reason)
{
    platform::Tell(msg::CannotProcessFile(fmt::format("{}\n{}", subject, reason)));
}

} // namespace shopfloor
