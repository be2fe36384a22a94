#include "shopfloor/workorders/drawing_info.h"

#include "platform/class_table.h"
#include "platform/text.h"
#include "records/media.h"
#include "shopfloor/jobs/cells.h"
#include "shopfloor/jobs/dots.h"
#include "shopfloor/jobs/drawing_source.h"
#include "shopfloor/jobs/job.h"
#include "shopfloor/workorders/job_info_fields.h"
#include "uistrings/jobs.h"

#include <fmt/format.h>

namespace shopfloor::workorders {
namespace {

using platform::Failed;
using platform::Variant;
using records::BaseDpi;
using records::FileFormat;
using records::Image;
using records::MillimetresPerInch;

/// How the receipt names a size in 1/400 inch: a blank and the paper size's name, or else the
/// size in the station's units.
std::string SizeName(DeviceSize size, double widthInches, double heightInches,
                     const Configuration& configuration)
{
    const PaperSizes& papers = configuration.Papers;
    if (const auto index = papers.FindPaperSize(size))
        return " " + papers.PaperSizeList()[*index].Name;
    return jobs::SizeText(widthInches, heightInches, configuration.Values.IsMetric());
}

/// The drawing's own size: its raster size by way of the paper's dots, in 1/400 inch.
std::string DrawingSizeText(const Image& drawing, const Configuration& configuration)
{
    if (!drawing.Prepared || drawing.HorzDPI <= 0 || drawing.VertDPI <= 0) {
        const bool isText =
            drawing.FileFormat == FileFormat::Label || drawing.FileFormat == FileFormat::Text;
        return (isText ? msg::SizeFollowsText : msg::SizeNotKnownYet)().text;
    }
    const auto inBaseDots = [](int dots, int resolution, int paperResolution) {
        const double paper = jobs::DotsPerInch(paperResolution);
        return jobs::WholeDots(jobs::WholeDots(paper * dots / resolution) * BaseDpi / paper);
    };
    const DeviceSize size{inBaseDots(drawing.Width, drawing.HorzDPI, drawing.PaperHorzDPI),
                          inBaseDots(drawing.Height, drawing.VertDPI, drawing.PaperVertDPI)};
    return SizeName(size, 1.0 * drawing.Width / drawing.HorzDPI,
                    1.0 * drawing.Height / drawing.VertDPI, configuration);
}

/// The paper, in inches of it.
std::pair<double, double> PaperInches(const Image& drawing)
{
    return {drawing.PaperWidth / jobs::DotsPerInch(drawing.PaperHorzDPI),
            drawing.PaperHeight / jobs::DotsPerInch(drawing.PaperVertDPI)};
}

/// The paper converted to 1/400 inch.
std::string PaperSizeText(const Image& drawing, const Configuration& configuration)
{
    const auto [width, height] = PaperInches(drawing);
    return SizeName({jobs::WholeDots(width * BaseDpi), jobs::WholeDots(height * BaseDpi)}, width,
                    height, configuration);
}

/// The paper's dots as they stand, taken for 1/400 inch.
std::string OutputSizeText(const Image& drawing, const Configuration& configuration)
{
    const auto [width, height] = PaperInches(drawing);
    return SizeName({drawing.PaperWidth, drawing.PaperHeight}, width, height, configuration);
}

/// The zoom: a fit to the paper, a percentage, or the size that the paper follows.
std::string ZoomText(const Image& drawing, const Configuration& configuration)
{
    if (drawing.Scale == 0) {
        const auto [width, height] = PaperInches(drawing);
        return configuration.Values.IsMetric()
                   ? msg::FitMillimetres(width * MillimetresPerInch, height * MillimetresPerInch)
                         .text
                   : msg::FitInches(width, height).text;
    }
    if (!drawing.PaperFollowsScale)
        return fmt::format(" {:3.1f}%", drawing.Scale * 100);
    if (drawing.Scale == 0.5)
        return msg::HalfSize().text;
    if (drawing.Scale == 1.0)
        return msg::FullSize().text;
    if (drawing.Scale == 2.0)
        return msg::DoubleSize().text;
    return {};
}

HRESULT Describe(const Image& drawing, const Configuration& configuration, const YesNoWords& words,
                 orderforms::IKzwVuDrawingInfo& info)
{
    const auto local = [](const std::string& text) { return platform::LocalizeDecimalPoint(text); };
    const bool folds = drawing.Fold.FolderOptions != 0 || drawing.FoldPreset != 0;
    for (HRESULT result : {info.put_FileName(jobs::CustomerFileOf(drawing)),
                           info.put_Copies(std::to_string(drawing.Copies)),
                           info.put_DrawingSize(local(DrawingSizeText(drawing, configuration))),
                           info.put_SizeString(local(OutputSizeText(drawing, configuration))),
                           info.put_Zoom(local(ZoomText(drawing, configuration))),
                           info.put_PaperSize(local(PaperSizeText(drawing, configuration))),
                           info.put_Media(records::LoadMediaTypeName(drawing.Media)),
                           info.put_Fold(folds ? words.yes : words.no),
                           info.put_Color(drawing.PassThrough != 0 ? words.yes : words.no)}) {
        if (Failed(result))
            return result;
    }
    return platform::S_OK;
}

} // namespace

bool PImageToKzwVuDrawingInfo(const jobs::Job& job, Variant& drawings)
{
    const YesNoWords words = LoadYesNoWords();
    const Configuration& configuration = job.Context().Config();
    Variant::Array list;
    for (const auto& drawing : job.Drawings()) {
        if (drawing->FileFormat == records::FileFormat::None)
            continue;
        platform::Ptr<orderforms::IKzwVuDrawingInfo> info;
        if (Failed(platform::CreateInstance(orderforms::CLSID_KzwVuDrawingInfo, info)) || !info ||
            Failed(Describe(*drawing, configuration, words, *info)))
            return false;
        list.emplace_back(info.As<platform::IUnknown>());
    }
    drawings = list.empty() ? Variant() : Variant(std::move(list));
    return true;
}

} // namespace shopfloor::workorders
