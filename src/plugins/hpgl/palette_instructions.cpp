#include "plugins/hpgl/instructions.h"

#include <bit>

namespace plugins::hpgl {
namespace {

void SelectPen(Plotter& plotter, Scanner& in)
{
    if (const int pen = in.Integer().value_or(0); pen >= 0 && !plotter.polygonMode)
        plotter.palette.pen = pen;
}

void NumberOfPens(Plotter& plotter, Scanner& in)
{
    const unsigned wanted = std::clamp(in.Integer().value_or(8), 2, Palette::MostPens);
    plotter.palette.size = static_cast<int>(std::bit_ceil(wanted));
}

void PenColour(Plotter& plotter, Scanner& in)
{
    Palette& palette = plotter.palette;
    const auto pen = in.Integer();
    if (!pen)
        return palette.colours.fill({});
    if (*pen < 0 || *pen >= palette.size)
        return;
    palette.colours[*pen].reset();
    std::int32_t colour = 0;
    for (int primary = 0; primary < 3; ++primary) {
        const auto value = in.Number();
        if (!value)
            return;
        const double black = palette.colourRange[2 * primary];
        const double white = palette.colourRange[2 * primary + 1];
        const double level = std::clamp((*value - black) / (white - black), 0.0, 1.0);
        colour |= static_cast<std::int32_t>(std::lround(level * 255)) << (8 * primary);
    }
    palette.colours[*pen] = colour;
}

void ColourRange(Plotter& plotter, Scanner& in)
{
    auto range = Palette().colourRange;
    for (int primary = 0; primary < 3; ++primary) {
        if (const auto pair = in.Pair(); pair && pair->x != pair->y) {
            range[2 * primary] = pair->x;
            range[2 * primary + 1] = pair->y;
        }
    }
    plotter.palette.colourRange = range;
}

void PenWidth(Plotter& plotter, Scanner& in)
{
    Palette& palette = plotter.palette;
    Measure width = palette.relativeWidths ? Palette::RelativeWidth : Palette::MetricWidth;
    width.value = in.Number().value_or(width.value);
    if (width.value < 0)
        return;
    if (const auto pen = in.Integer(); !pen)
        palette.widths.fill(width);
    else if (*pen >= 0 && *pen < palette.size)
        palette.widths[*pen] = width;
}

/// The thickness, in millimetres, of the pen in hand: what the older plotters knew of its width.
void PenThickness(Plotter& plotter, Scanner& in)
{
    constexpr double Thinnest = 0.1;
    constexpr double Thickest = 5;
    constexpr double Usual = 0.3;
    Palette& palette = plotter.palette;
    const double thickness = in.Number().value_or(Usual);
    const int pen = palette.IndexOf(palette.pen);
    if (thickness >= Thinnest && thickness <= Thickest && pen >= 0 && pen < palette.size)
        palette.widths[pen] = {thickness, false};
}

void WidthUnit(Plotter& plotter, Scanner& in)
{
    Palette& palette = plotter.palette;
    palette.relativeWidths = in.Integer() == 1;
    palette.widths.fill(palette.relativeWidths ? Palette::RelativeWidth : Palette::MetricWidth);
}

constexpr Instruction Instructions[] = {
    {"SP", SelectPen}, {"NP", NumberOfPens}, {"PC", PenColour},    {"CR", ColourRange},
    {"PW", PenWidth},  {"WU", WidthUnit},    {"PT", PenThickness},
};

} // namespace

std::span<const Instruction> PaletteInstructions()
{
    return Instructions;
}

} // namespace plugins::hpgl
