// How a file becomes a drawing of a job.
#include "graphics/drawing/drawing_file.h"
#include "platform/error.h"
#include "platform/files.h"
#include "platform/messenger.h"
#include "platform/named_objects.h"
#include "platform/paths.h"
#include "shopfloor/input/input_processor.h"
#include "shopfloor/jobs/dots.h"
#include "shopfloor/jobs/drawing_source.h"
#include "shopfloor/jobs/job.h"
#include "shopfloor/jobs/paper_choice.h"
#include "uistrings/drawing.h"
#include "uistrings/jobs.h"

#include <mutex>

namespace shopfloor::jobs {
namespace {

using records::BaseDpi;
using records::FileFormat;
using records::Image;
using records::PaperRule;

constexpr std::string_view AddFilesMutexName = "KesterlyAddMultiMutex";
constexpr double InitialRenderScale = 0.05;

int Dots(double inches)
{
    return WholeDots(inches * BaseDpi);
}

bool IsConvertedToVectorCode(FileFormat format)
{
    using enum FileFormat;
    return records::IsHpgl(format) || records::IsCad(format) || format == CalComp ||
           format == Cgm || format == Zmf || format == PlotParameters;
}

/// The vector code that a pre-processing run left beside `path`, unless that is out of date.
std::optional<std::string> PreprocessedFile(const std::string& path)
{
    const auto source = platform::GetFileInfo(path);
    const auto converted = platform::GetFileInfo(platform::WithExtension(path, ".JUV"));
    if (source && converted && !converted->isFolder && converted->modified >= source->modified)
        return converted->path;
    return std::nullopt;
}

void Detect(Image& drawing, const graphics::OpenOptions& options, bool preprocessMode)
{
    graphics::DetectImageFile(drawing, options);
    if (!preprocessMode || !IsConvertedToVectorCode(drawing.FileFormat))
        return;
    if (auto converted = PreprocessedFile(drawing.FileName)) {
        drawing.Close();
        drawing.FileName = std::move(*converted);
        graphics::DetectImageFile(drawing, options);
    }
}

/// Why the decoder did not start; nothing when it did.
std::optional<std::string> StartDecoder(Image& drawing, const graphics::OpenOptions& options)
{
    try {
        graphics::StartImageDecoder(drawing, options);
        return std::nullopt;
    } catch (const platform::Error& failure) {
        return failure.what();
    }
}

void TakeDefaultPaper(Image& drawing, const records::DrawingDefaults& defaults)
{
    drawing.PaperWidth = Dots(defaults.PaperWidth);
    drawing.PaperHeight = Dots(defaults.PaperHeight);
}

/// What a layered document brings along itself.
void TakeLayoutDefaults(Image& drawing, const records::DrawingDefaults& defaults)
{
    using records::Units;
    drawing.PaperHorzDPI = drawing.PaperVertDPI = BaseDpi;
    if (drawing.HorzDPI == 0 && drawing.VertDPI == 0)
        drawing.HorzDPI = drawing.VertDPI = BaseDpi;
    const bool knownUnits = defaults.Units >= Units::Inches && defaults.Units <= Units::Dots;
    drawing.Units = knownUnits ? defaults.Units : Units::Inches;

    TakeDefaultPaper(drawing, defaults);
    drawing.XOffset = Dots(defaults.XOffset);
    drawing.YOffset = Dots(defaults.YOffset);
    drawing.Scale = defaults.Scale;
    drawing.Alignment = defaults.Center;
    drawing.Rotate90 = defaults.Rotate90;
    drawing.Rotate180 = defaults.Rotate180;
    drawing.Mirror = defaults.Mirror;
    drawing.PenSetFileName = defaults.PenSet;

    if (drawing.FileFormat == FileFormat::Label) {
        if (const auto* label = drawing.DecoderState.Get<records::LABEL_INFO>())
            drawing.Alignment = records::AlignmentOfPosition(label->Position);
    } else if (defaults.BorderRemoval != 0) {
        drawing.BorderRemoval = true;
        drawing.BorderSize = defaults.BorderRemoval;
    }
}

records::CadProcessing CadChoicesOf(const records::TarnixPlotSettings& settings)
{
    return {.PlotBy = settings.PlotBy,
            .TileMode = settings.TileMode,
            .UseMetric = settings.UseMetric,
            .UseSavedExtents = settings.UseSavedExtents,
            .PlotOptions = settings.PlotOptions,
            .Scale = settings.Scale,
            .ScaleNumerator = settings.ScaleNumerator,
            .ViewName = settings.ViewName};
}

void TakeDefaults(Image& drawing, const Job& job)
{
    const WorkingValues& values = job.Context().Values();
    if (drawing.FileFormat != FileFormat::Rzm)
        TakeLayoutDefaults(drawing, values.Drawing);
    drawing.RenderScale = InitialRenderScale;
    drawing.Copies = values.Drawing.Copies;
    drawing.Media = values.Drawing.Media;
    drawing.ProcessingSettings.Set(CadChoicesOf(job.FileProcessingSettings));
    drawing.Fold = values.Printer.Fold();
    drawing.Negative = values.Viewer.NegativePaper;
    drawing.Rasterise = values.Viewer.RasterFirst;
}

void TakeSizeAndPaper(Image& drawing, const Job& job)
{
    const FileFormat format = drawing.FileFormat;
    if (format == FileFormat::Rzm)
        return;
    if (!drawing.Prepared || format == FileFormat::Text || format == FileFormat::Label) {
        drawing.Width = Dots(job.Context().Values().Drawing.DrawingWidth);
        drawing.Height = Dots(job.Context().Values().Drawing.DrawingHeight);
    }
    if (job.ChoosesPaper())
        AutoSelectPaperSize(drawing, job.Context());
}

void TurnToPaper(Image& drawing)
{
    const bool isSquare = drawing.PaperWidth == drawing.PaperHeight;
    if (!isSquare &&
        (drawing.PaperWidth > drawing.PaperHeight) != (drawing.Width >= drawing.Height))
        drawing.Rotate90 = true;
}

/// The top-level drawing that a new drawing follows or belongs to; null for a job's first.
const Image* Predecessor(const Image& drawing, const Job& job)
{
    if (drawing.Parent())
        return drawing.Parent();
    const std::size_t index = job.IndexOf(drawing);
    return index > 0 ? job.Drawings()[index - 1].get() : nullptr;
}

void FollowPredecessor(Image& drawing, const Job& job)
{
    const Image* predecessor = Predecessor(drawing, job);
    const FileFormat format = drawing.FileFormat;
    if (records::IsTiffOrCals(format) || format == FileFormat::VectorCode)
        TurnToPaper(drawing);
    else if (predecessor && format != FileFormat::Rzm)
        TakeDefaultPaper(drawing, job.Context().Values().Drawing);

    if (predecessor) {
        drawing.ProcessingSettings = predecessor->ProcessingSettings;
        drawing.LayoutName = predecessor->LayoutName;
    }
}

void ApplyPlotControl(Image& drawing, Job& job)
{
    if (!drawing.PlotControlFlag || !job.Context().ApplyJdxToImage)
        return;
    job.Context().ApplyJdxToImage(job, drawing);
    if (drawing.PaperRule == PaperRule::NearestStandard) {
        AutoSelectPaperSize(drawing, job.Context());
        TurnToPaper(drawing);
    }
}

} // namespace

bool Job::ChoosesPaper() const
{
    if (TicketPaperMode == PaperRule::Default)
        return context_.Values().Job.AutoPaperSize;
    return TicketPaperMode == PaperRule::Automatic || TicketPaperMode == PaperRule::NearestStandard;
}

Image* Job::AddFile(const std::string& path, Place place)
{
    return AddFileEx(path, place, {});
}

Image* Job::AddFileEx(const std::string& path, Place place, const std::string& plotControlFile)
{
    auto made = std::make_unique<Image>();
    Image& drawing = *made;
    drawing.FileName = platform::AbsolutePath(path);
    lastRefusal_.clear();
    if (const auto reason = WhyUnusable(drawing.FileName)) {
        lastRefusal_ = msg::CannotProcessFile(path + " " + *reason).text;
        platform::Tell(msg::CannotProcessFile(path + "\n" + *reason));
        return nullptr;
    }

    drawing.Owner = this;
    const graphics::OpenOptions options = context_.Input().OpenOptionsFor(drawing);
    Detect(drawing, options, context_.Values().General.PreprocessMode);
    if (!plotControlFile.empty()) {
        drawing.PlotControlFlag = true;
        drawing.PlotControlFileName = plotControlFile;
    }

    const FileFormat detected = drawing.FileFormat;
    const auto failure = StartDecoder(drawing, options);
    if (detected == FileFormat::Rzm && drawing.FileFormat == FileFormat::None) {
        lastRefusal_ = msg::CannotAddLayeredDocument(path).text;
        platform::Tell(msg::CannotAddLayeredDocument(path));
        return nullptr;
    }
    TakeDefaults(drawing, *this);

    if (failure || detected == FileFormat::Unknown) {
        lastRefusal_ = failure ? path + " cannot be printed. " + *failure
                               : path + " is not a drawing that can be printed.";
        if (failure)
            platform::Tell(msg::AddedUnmarked(path, *failure));
        drawing.Close();
        return &Insert(std::move(made), place);
    }

    drawing.Visible = true;
    TakeSizeAndPaper(drawing, *this);
    drawing.Close();
    Insert(std::move(made), place);
    FollowPredecessor(drawing, *this);
    ApplyPlotControl(drawing, *this);
    CheckPenSetFile(drawing, context_.Values());
    DrawingChanged(drawing);
    return &drawing;
}

Image* Job::AddFileOnce(const std::string& path, Place place)
{
    return FindImageByPath(path) ? nullptr : AddFile(path, place);
}

std::vector<Image*> Job::AddFileList(const std::vector<std::string>& paths, Place place)
{
    platform::NamedMutex mutex(AddFilesMutexName);
    const std::scoped_lock lock(mutex);

    std::vector<Image*> added;
    for (const std::string& path : paths) {
        Image* drawing = AddFile(path, place);
        if (!drawing)
            continue;
        added.push_back(drawing);
        if (place.kind == Place::Kind::First || place.kind == Place::Kind::After)
            place = Place::After(*drawing);
    }
    return added;
}

} // namespace shopfloor::jobs
