#include "platform/paths.h"
#include "shopfloor/jobs/cell_names.h"
#include "shopfloor/jobs/cells.h"
#include "shopfloor/jobs/dots.h"
#include "shopfloor/jobs/job_context.h"
#include "uistrings/jobs.h"
#include "uistrings/shell.h"

namespace shopfloor::jobs {
namespace {

using records::BaseDpi;
using records::FileFormat;
using records::Image;
using records::MillimetresPerInch;

constexpr const char* Unknown = "?";
constexpr const char* NotForMembers = "-----";

std::string NamedSize(DeviceSize size, const Configuration& configuration)
{
    const PaperSizes& papers = configuration.Papers;
    if (const auto index = papers.FindPaperSize(size))
        return papers.PaperSizeList()[*index].Name;
    return SizeText(1.0 * size.Width / BaseDpi, 1.0 * size.Height / BaseDpi,
                    configuration.Values.IsMetric());
}

std::string DrawingSizeText(const Image& drawing, const Configuration& configuration)
{
    if (drawing.HorzDPI <= 0 || drawing.VertDPI <= 0)
        return Unknown;
    if (drawing.Prepared)
        return NamedSize(DrawingSizeOf(drawing), configuration);
    const bool isText =
        drawing.FileFormat == FileFormat::Label || drawing.FileFormat == FileFormat::Text;
    return (isText ? msg::SizeFollowsText : msg::SizeNotKnownYet)().text;
}

std::string ScaleText(const Image& drawing, bool metric)
{
    if (drawing.Scale == 0) {
        const double width = drawing.PaperWidth / DotsPerInch(drawing.PaperHorzDPI);
        const double height = drawing.PaperHeight / DotsPerInch(drawing.PaperVertDPI);
        return metric ? msg::FitMillimetres(width * MillimetresPerInch, height * MillimetresPerInch)
                            .text
                      : msg::FitInches(width, height).text;
    }
    if (!drawing.PaperFollowsScale)
        return fmt::format("{:.1f}%", drawing.Scale * 100);
    for (const NamedScale& named : ScalesWithPaper()) {
        if (named.scale == drawing.Scale)
            return named.name;
    }
    return Unknown;
}

std::string PenSetText(const Image& drawing)
{
    if (drawing.FileFormat == FileFormat::Rzm || drawing.Container())
        return "...";
    if (drawing.PenSetFileName.empty())
        return msg::BuiltInPens().text;
    return platform::FileNameOf(drawing.PenSetFileName);
}

std::string AlignmentText(const Image& drawing, bool metric)
{
    if (drawing.Alignment == records::Alignment::None) {
        const double x = drawing.XOffset / DotsPerInch(drawing.HorzDPI);
        const double y = drawing.YOffset / DotsPerInch(drawing.VertDPI);
        return metric ? msg::OffsetMillimetres(x * MillimetresPerInch, y * MillimetresPerInch).text
                      : msg::OffsetInches(x, y).text;
    }
    for (const NamedAlignment& named : Alignments()) {
        if (named.alignment == drawing.Alignment)
            return named.name;
    }
    return "???";
}

} // namespace

std::string CellText(const Image& drawing, Column column, const Configuration& configuration)
{
    const bool metric = configuration.Values.IsMetric();
    const bool isMember = drawing.Parent() != nullptr;
    switch (column) {
    case Column::Name:
        return (drawing.RowName.empty() ? platform::FileNameOf(drawing.FileName)
                                        : drawing.RowName) +
               (drawing.PlotControlFlag ? " [JDX]" : "");
    case Column::Copies:
        return isMember ? msg::MemberCopies().text : msg::CopyCount(drawing.Copies).text;
    case Column::DrawingSize: return DrawingSizeText(drawing, configuration);
    case Column::Scale: return ScaleText(drawing, metric);
    case Column::Paper:
        return isMember ? NotForMembers : NamedSize(PaperSizeOf(drawing), configuration);
    case Column::Media: return isMember ? NotForMembers : LoadMediaTypeName(drawing.Media);
    case Column::Fold:
        if (isMember)
            return NotForMembers;
        return drawing.FoldPreset != 0 ? msg::FoldPresetName(drawing.FoldPreset).text
                                       : YesOrNo(drawing.Fold.FolderOptions != 0);
    case Column::PenSet: return PenSetText(drawing);
    case Column::Alignment: return AlignmentText(drawing, metric);
    case Column::Rotation:
        return drawing.Mirror != 0 ? msg::Mirrored().text : RotationName(drawing.Rotation());
    case Column::Border:
        return drawing.BorderRemoval ? BorderName(drawing.BorderSize, metric) : YesOrNo(false);
    case Column::PassThrough: return YesOrNo(drawing.PassThrough != 0);
    case Column::Mark: break;
    }
    return Unknown;
}

bool IsEditable(const Image& drawing, Column column, const JobContext& context)
{
    const int number = StoredNumberOf(column, context.Values().Job.FoldEnabled);
    return context.Rules().IsPageApplicable(drawing, number);
}

std::string SizeText(double widthInches, double heightInches, bool metric)
{
    if (!metric)
        return msg::SizeInches(widthInches, heightInches).text;
    return msg::SizeMillimetres(widthInches * MillimetresPerInch, heightInches * MillimetresPerInch)
        .text;
}

} // namespace shopfloor::jobs
