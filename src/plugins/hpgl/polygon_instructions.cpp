#include "plugins/hpgl/instructions.h"

namespace plugins::hpgl {
namespace {

enum class Paint { Edge, Fill };

void PolygonMode(Plotter& plotter, Scanner& in)
{
    enum Step { Begin, CloseOutline, End };
    const int step = in.Integer().value_or(Begin);
    if (step == Begin) {
        plotter.polygon.Begin(plotter.Position());
        plotter.polygonMode = true;
    } else if (plotter.polygonMode && (step == CloseOutline || step == End)) {
        plotter.JumpTo(plotter.polygon.Close(plotter.Position(), plotter.PenIsDown()));
        plotter.polygonMode = step == CloseOutline;
    }
}

void EdgePolygon(Plotter& plotter, Scanner&)
{
    if (!plotter.polygonMode)
        plotter.EdgePolygon();
}

void FillPolygon(Plotter& plotter, Scanner& in)
{
    if (!plotter.polygonMode)
        plotter.FillPolygon(in.Integer() == 1 ? FillRule::NonZero : FillRule::EvenOdd);
}

/// Rectangles and wedges pass through the polygon buffer, so that EP can edge one just filled.
void PaintFigure(Plotter& plotter, const Contour& figure, Paint paint)
{
    if (plotter.polygonMode)
        return;
    plotter.polygon.Assign(figure);
    if (paint == Paint::Edge)
        plotter.EdgePolygon();
    else
        plotter.FillPolygon(FillRule::EvenOdd);
}

template <Paint How, bool Relative>
void Rectangle(Plotter& plotter, Scanner& in)
{
    const auto pair = in.Pair();
    if (!pair)
        return;
    const Frame& user = plotter.coordinates.User();
    const Point a = plotter.Position();
    const Point b = Relative ? a + user.Vector(*pair) : user(*pair);
    PaintFigure(plotter, {a, {b.x, a.y}, b, {a.x, b.y}}, How);
}

template <Paint How>
void Wedge(Plotter& plotter, Scanner& in)
{
    const auto radius = in.Number();
    const auto startAngle = in.Number();
    const auto sweep = in.Number();
    if (!sweep)
        return;
    const Frame& user = plotter.coordinates.User();
    const Point centre = user.Source(plotter.Position());
    const Point start = centre + Turned({*radius, 0}, *startAngle);
    Contour figure = ArcPoints(plotter, centre, start, std::clamp(*sweep, -360.0, 360.0), in);
    figure.insert(figure.begin(), user(start));
    if (std::abs(*sweep) < 360)
        figure.insert(figure.begin(), plotter.Position());
    PaintFigure(plotter, figure, How);
}

constexpr Instruction Instructions[] = {
    {"PM", PolygonMode},
    {"EP", EdgePolygon},
    {"FP", FillPolygon},
    {"EA", Rectangle<Paint::Edge, false>},
    {"ER", Rectangle<Paint::Edge, true>},
    {"RA", Rectangle<Paint::Fill, false>},
    {"RR", Rectangle<Paint::Fill, true>},
    {"EW", Wedge<Paint::Edge>},
    {"WG", Wedge<Paint::Fill>},
};

} // namespace

std::span<const Instruction> PolygonInstructions()
{
    return Instructions;
}

} // namespace plugins::hpgl
