#include "shopfloor/render/readouts.h"

#include "platform/text.h"
#include "uistrings/viewer.h"

namespace shopfloor::render {
namespace {

using records::Units;

struct DisplayUnit {
    double perInch;
    bool fractional;
    uistrings::Text<0> name;
    uistrings::Text<0> abbreviation;
};

DisplayUnit UnitOf(Units units)
{
    switch (units) {
    case Units::Inches: return {1, true, msg::ViewInInches, msg::InchesShort};
    case Units::Millimetres:
        return {records::MillimetresPerInch, false, msg::ViewInMillimetres, msg::MillimetresShort};
    case Units::Centimetres:
        return {records::MillimetresPerInch / 10, true, msg::ViewInCentimetres,
                msg::CentimetresShort};
    case Units::Dots: return {records::BaseDpi, false, msg::ViewInDots, msg::DotsShort};
    default: return {1, true, msg::ViewInNoUnit, msg::InchesShort};
    }
}

std::string Figure(int dots, int resolution, const DisplayUnit& unit, int decimals)
{
    return platform::LocalNumber(dots * unit.perInch /
                                     (resolution > 0 ? resolution : records::BaseDpi),
                                 unit.fractional ? decimals : 0);
}

} // namespace

std::string ZoomText(double zoom)
{
    return platform::LocalNumber(100 * zoom, zoom >= 0.1 ? 0 : 1) + "%";
}

std::string UnitName(Units units)
{
    return UnitOf(units).name().text;
}

std::string PairText(QSize dots, const records::StoredImage& drawing)
{
    const DisplayUnit unit = UnitOf(drawing.Units);
    return Figure(dots.width(), drawing.PaperHorzDPI, unit, 1) + "x" +
           Figure(dots.height(), drawing.PaperVertDPI, unit, 1);
}

std::string LengthText(int dots, const records::StoredImage& drawing)
{
    const DisplayUnit unit = UnitOf(drawing.Units);
    return Figure(dots, drawing.PaperHorzDPI, unit, 2) + " " + unit.abbreviation().text;
}

} // namespace shopfloor::render
