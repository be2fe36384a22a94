#include "shopfloor/jobs/cell_names.h"

#include "shopfloor/jobs/dots.h"
#include "uistrings/common.h"
#include "uistrings/jobs.h"
#include "uistrings/settings_keys.h"

namespace shopfloor::jobs {

using records::BaseDpi;

const std::vector<NamedScale>& ScalesWithPaper()
{
    static const std::vector<NamedScale> scales{
        {0.5, msg::HalfSize().text}, {1.0, msg::FullSize().text}, {2.0, msg::DoubleSize().text}};
    return scales;
}

const std::vector<NamedAlignment>& Alignments()
{
    using enum records::Alignment;
    static const std::vector<NamedAlignment> alignments{
        {Centre, msg::AlignedCentre().text},
        {RightCentre, msg::AlignedRightCentre().text},
        {Top, msg::AlignedTop().text},
        {Bottom, msg::AlignedBottom().text},
        {Left, msg::AlignedLeft().text},
        {Right, msg::AlignedRight().text},
        {TopLeft, msg::AlignedTopLeft().text},
        {TopRight, msg::AlignedTopRight().text},
        {BottomLeft, msg::AlignedBottomLeft().text},
        {BottomRight, msg::AlignedBottomRight().text},
    };
    return alignments;
}

std::string YesOrNo(bool yes)
{
    return (yes ? msg::Yes : msg::No)().text;
}

std::string RotationName(int degrees)
{
    switch (degrees) {
    case 90: return msg::Turned90().text;
    case 180: return msg::Turned180().text;
    case 270: return msg::Turned270().text;
    default: return msg::ChoiceNone().text;
    }
}

std::string BorderName(int width, bool metric)
{
    const double inches = 1.0 * width / BaseDpi;
    return metric ? msg::BorderMillimetres(inches * records::MillimetresPerInch).text
                  : msg::BorderInches(inches).text;
}

DeviceSize DrawingSizeOf(const records::StoredImage& drawing)
{
    return {Rescaled(drawing.Width, drawing.HorzDPI, BaseDpi),
            Rescaled(drawing.Height, drawing.VertDPI, BaseDpi)};
}

DeviceSize PaperSizeOf(const records::StoredImage& drawing)
{
    return {Rescaled(drawing.PaperWidth, drawing.PaperHorzDPI, BaseDpi),
            Rescaled(drawing.PaperHeight, drawing.PaperVertDPI, BaseDpi)};
}

} // namespace shopfloor::jobs
