#include "shopfloor/input/plot_converters.h"

#include "imaging/rasterdecode/plot_sniffing.h"
#include "imaging/vectorcode/juv_header.h"
#include "platform/bytes.h"
#include "platform/error.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "plugins/converter/converter.h"
#include "shopfloor/input/conversion_job.h"
#include "shopfloor/input/conversion_result.h"
#include "shopfloor/input/converted_files.h"
#include "shopfloor/input/further_pages.h"
#include "uistrings/input.h"

namespace shopfloor {
namespace {

using records::FileFormat;
using records::Image;

struct ConverterLibrary {
    const char* file;
    const char* entry;
    uistrings::Text<2> refused;
    uistrings::Text<2> brokeDown;
};

constexpr ConverterLibrary CalcompLibrary = {
    "CcPlot.DLL", "ProcessCalcomp", msg::CannotConvertCalcomp, msg::CalcompConverterFailed};
constexpr ConverterLibrary HpglLibrary = {"HPGL.DLL", "ProcessHpgl", msg::CannotConvertHpgl,
                                          msg::ConverterFailed};
constexpr ConverterLibrary ZmfLibrary = {"ZMF.DLL", "ProcessZMF", msg::CannotConvertZmf,
                                         msg::ConverterFailed};

using ProcessZmfFunction = int(plugins::ConverterProgress progress, const char* input,
                               const char* output, std::int32_t resolution);

/// Calls the library with the progress callback, the input and then `arguments`, and tells the
/// operator of any failure.
template <class Function, class... Arguments>
int Call(const ConverterLibrary& library, const std::string& input, Arguments... arguments)
{
    const auto module = LoadConverterLibrary(library.file);
    Function* process = module ? module->Find<Function>(library.entry) : nullptr;
    if (!process) {
        platform::Tell(library.refused(
            input, fmt::format("The converter {} is not installed.", library.file)));
        return ConverterMissing;
    }
    try {
        const int code = process(StepWatch::Callback, input.c_str(), arguments...);
        // A conversion that the operator stopped is no fault of the file.
        if (code != Converted && !StepWatch::InnermostCancelled())
            platform::Tell(library.refused(
                input, code == plugins::BadOutput
                           ? "Check that there is room in the folder for converted files."
                           : "Check that it is complete and draws something."));
        return code;
    } catch (...) {
        platform::Tell(library.brokeDown(input, platform::CurrentFailure().text));
        return ConverterMissing;
    }
}

/// A CalComp or ZMF drawing that its converter refuses is of no format from then on.
int GiveUpUnless(int code, const ConversionContext& context, Image& drawing)
{
    if (code != Converted && !context.cancelled) {
        drawing.Close();
        drawing.FileFormat = FileFormat::None;
    }
    return code;
}

/// "PLOT.P03" stands for PLOT.P01 to PLOT.P03.
std::vector<std::string> PageSeries(const std::string& lastPage)
{
    const std::string extension = platform::ExtensionOf(lastPage);
    const int count =
        extension.starts_with(".P") ? platform::LeadingInteger(extension.substr(2, 2)) : 0;
    std::vector<std::string> pages;
    for (int page = 1; page <= count; ++page)
        pages.push_back(platform::WithExtension(lastPage, fmt::format(".P{:02}", page)));
    return pages;
}

/// Brings a plot with negative coordinates onto its paper, unless the operator has placed it.
void CorrectOrigin(Image& drawing)
{
    constexpr int CentredBelow = -imaging::JuvUnitsPerInch;
    const auto* head = drawing.DecoderState.Get<imaging::JuvHeader>();
    if (!head || drawing.Alignment != records::Alignment::None || drawing.XOffset != 0 ||
        drawing.YOffset != 0)
        return;
    if (head->minX < CentredBelow && head->minY < CentredBelow) {
        drawing.XOffset = drawing.PaperWidth / 2;
        drawing.YOffset = -(drawing.PaperHeight / 2);
    } else {
        drawing.XOffset = -std::min(head->minX, 0);
        drawing.YOffset = std::min(head->minY, 0);
    }
}

} // namespace

void ChoosePagePaper(const Image& converted, Image& page, bool autoPaperSize)
{
    using enum records::PaperRule;
    const records::PaperRule rule = page.PaperRule;
    // The converted drawing's paper was chosen before its size was known. A page whose size is
    // known now is not measured again when it is prepared, so it gets its choice here.
    const bool chooses =
        rule == Automatic || rule == NearestStandard || (rule == Default && autoPaperSize);
    if (chooses && page.Prepared)
        JobOf(converted)->AutoSelectPaperSize(page);
    else
        CopyPaperSize(converted, page);
}

bool DetectCalcompParameters(CalcompOptions& options, std::span<const std::uint8_t> data,
                             int usualResolution)
{
    constexpr int BackspaceDialectResolution = 1016;
    const auto framing = imaging::FindCalCompFraming(platform::AsText(data));
    if (!framing)
        return false;
    options.Sync = static_cast<std::uint8_t>(framing->start);
    options.EndOfRecord = static_cast<std::uint8_t>(framing->end);
    options.DoubleSync = framing->doubledStart;
    options.SpecialFraming = framing->checksummed || framing->endsWithBackspace;
    options.Resolution = framing->endsWithBackspace ? BackspaceDialectResolution : usualResolution;
    return true;
}

int RunCalcompConverter(ConversionContext& context, CalcompOptions& options, Image& drawing)
{
    const auto convert = [&](StepWatch&, const std::string& input, const std::string& output) {
        int code = ConversionStopped;
        if (options.Sync == 0 || options.Resolution <= 0)
            platform::Tell(
                msg::CannotConvertCalcomp(input, "The framing of its records is not known."));
        else
            code = Call<plugins::ProcessCalcompFunction>(
                CalcompLibrary, input, output.c_str(), options.Resolution, options.EndOfRecord,
                options.Sync, options.DoubleSync, options.SpecialFraming);
        return GiveUpUnless(code, context, drawing);
    };
    return ConvertToVectorCode(context, ConversionKind::CalComp, options, drawing, convert);
}

int RunHpglConverter(ConversionContext& context, HpglOptions& options, Image& drawing)
{
    FurtherPages further(drawing);
    const auto convert = [&](StepWatch& watch, const std::string& input,
                             const std::string& output) -> int {
        std::array<char, plugins::ConverterPathSize> name{};
        output.copy(name.data(), name.size() - 1);
        const int code =
            Call<plugins::ProcessHpglFunction>(HpglLibrary, input, name.data(), options.Resolution,
                                               options.OptionC, options.OptionA, options.OptionB);
        name.back() = '\0';
        if (code != Converted || watch.Cancelled() || name.data() == output)
            return code;
        return further.Add(PageSeries(name.data()),
                           drawing.PlotControlFlag ? drawing.PlotControlFileName : "")
                   ? Converted
                   : ConversionStopped;
    };
    const int code = ConvertToVectorCode(context, ConversionKind::Hpgl, options, drawing, convert);
    if (code != Converted)
        return code;

    // Each page has coordinates of its own, and the layout that it took over knows nothing of them.
    for (Image* page : further.Pages()) {
        graphics::ValidatePImage(*page, context.OpenOptionsFor(*page));
        ChoosePagePaper(drawing, *page, context.values.Job.AutoPaperSize);
        CorrectOrigin(*page);
        page->Close();
    }
    further.Keep();
    CorrectOrigin(drawing);
    return Converted;
}

int ConvertZmfFile(const std::string& input, const std::string& output)
{
    constexpr std::int32_t ZmfResolution = 6400;
    return Call<ProcessZmfFunction>(ZmfLibrary, input, output.c_str(), ZmfResolution);
}

int RunZmfConverter(ConversionContext& context, ConverterOptions& options, Image& drawing)
{
    const auto convert = [&](StepWatch&, const std::string& input, const std::string& output) {
        return GiveUpUnless(ConvertZmfFile(input, output), context, drawing);
    };
    return ConvertToVectorCode(context, ConversionKind::Zmf, options, drawing, convert);
}

} // namespace shopfloor
