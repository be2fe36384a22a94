#include "plugins/hpgl/instructions.h"

namespace plugins::hpgl {
namespace {

void Initialize(Plotter& plotter, Scanner&)
{
    plotter.Initialize();
}

void Defaults(Plotter& plotter, Scanner&)
{
    plotter.RestoreDefaults();
}

void AdvancePage(Plotter& plotter, Scanner&)
{
    plotter.EjectPlot();
}

void BeginPlot(Plotter& plotter, Scanner&)
{
    plotter.EjectPlot();
    plotter.Initialize();
}

void PlotSize(Plotter& plotter, Scanner& in)
{
    // On a pen plotter a small number chooses between two paper sizes.
    constexpr double LargestPaperCode = 127;
    const auto length = in.Number();
    const auto width = in.Number();
    if (!plotter.sheet.IsBlank() || (length && !width && *length <= LargestPaperCode))
        return;
    plotter.coordinates.SetPlotSize(length, width);
    plotter.sheet.SetWindow({});
}

void InputPoints(Plotter& plotter, Scanner& in)
{
    const auto p1 = in.Pair();
    plotter.coordinates.SetScalingPoints(p1, in.Pair());
}

void InputRelativePoints(Plotter& plotter, Scanner& in)
{
    const Point limits = plotter.coordinates.Limits();
    const auto read = [&] {
        auto point = in.Pair();
        if (point)
            point = {point->x * limits.x / 100, point->y * limits.y / 100};
        return point;
    };
    const auto p1 = read();
    plotter.coordinates.SetScalingPoints(p1, read());
}

void Scale(Plotter& plotter, Scanner& in)
{
    const auto x = in.Pair();
    if (!x)
        return plotter.coordinates.SetScaling({});
    const auto y = in.Pair();
    const int kind = in.Integer().value_or(0);
    if (!y || kind < 0 || kind > static_cast<int>(Scaling::Kind::PointFactor))
        return;
    Scaling scaling = {Scaling::Kind(kind), {x->x, y->x}, {x->y, y->y}};
    scaling.placing = in.Pair().value_or(scaling.placing);
    plotter.coordinates.SetScaling(scaling);
}

void InputWindow(Plotter& plotter, Scanner& in)
{
    const Frame& user = plotter.coordinates.User();
    const auto first = in.Pair();
    if (!first)
        plotter.sheet.SetWindow({});
    else if (const auto second = in.Pair())
        plotter.sheet.SetWindow(Box::Spanning(user(*first), user(*second)));
}

void Rotate(Plotter& plotter, Scanner& in)
{
    plotter.coordinates.SetRotation(in.Integer().value_or(0));
}

/// Older programs write their comments without quotes.
void Comment(Plotter&, Scanner& in)
{
    while (in.Accept(' ')) {
    }
    if (in.Peek() != '"')
        in.Skip(in.Rest().find_first_of(";\n\x1B"));
}

void WriteToDisplay(Plotter& plotter, Scanner& in)
{
    in.TakeThrough(plotter.label.terminator);
}

constexpr Instruction Instructions[] = {
    {"IN", Initialize},  {"DF", Defaults},    {"BP", BeginPlot},
    {"PS", PlotSize},    {"IP", InputPoints}, {"IR", InputRelativePoints},
    {"SC", Scale},       {"IW", InputWindow}, {"RO", Rotate},
    {"PG", AdvancePage}, {"AF", AdvancePage}, {"AH", AdvancePage},
    {"CO", Comment},     {"MG", Comment},     {"WD", WriteToDisplay},
};

} // namespace

std::span<const Instruction> ConfigurationInstructions()
{
    return Instructions;
}

} // namespace plugins::hpgl
