#include "shopfloor/workorders/drawing_info.h"

#include "platform/class_table.h"
#include "shopfloor/jobs/cells.h"
#include "shopfloor/jobs/job.h"
#include "shopfloor/workorders/job_info_fields.h"
#include "uistrings/jobs.h"

#include <fmt/format.h>

#include <clocale>

namespace shopfloor::workorders {
namespace {

using jobs::Column;
using platform::Failed;
using platform::Variant;
using records::Image;

/// The decimal point of the operator's own locale, in place of a '.'.
std::string LocalizeDecimalPoint(std::string text)
{
    const std::lconv* numbers = std::localeconv();
    const std::string_view point =
        numbers && numbers->decimal_point && *numbers->decimal_point ? numbers->decimal_point : ".";
    if (const std::size_t at = text.find('.'); at != std::string::npos && point != ".")
        text.replace(at, 1, point);
    return text;
}

/// The zoom as the receipt gives it: a fit, a percentage, or a size that follows the scale.
std::string ZoomText(const Image& drawing, const Configuration& configuration)
{
    if (drawing.Scale == 0 || !drawing.PaperFollowsScale)
        return LocalizeDecimalPoint(drawing.Scale == 0
                                        ? jobs::CellText(drawing, Column::Scale, configuration)
                                        : fmt::format(" {:3.1f}%", drawing.Scale * 100));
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
    const auto cell = [&](Column column) {
        return LocalizeDecimalPoint(jobs::CellText(drawing, column, configuration));
    };
    const bool folds = drawing.Fold.FolderOptions != 0 || drawing.FoldPreset != 0;
    const std::string paper = cell(Column::Paper);
    for (HRESULT result :
         {info.put_FileName(drawing.FileName), info.put_Copies(std::to_string(drawing.Copies)),
          info.put_DrawingSize(cell(Column::DrawingSize)), info.put_SizeString(paper),
          info.put_Zoom(ZoomText(drawing, configuration)), info.put_PaperSize(paper),
          info.put_Media(cell(Column::Media)), info.put_Fold(folds ? words.yes : words.no),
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
