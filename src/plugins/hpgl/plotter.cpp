#include "plugins/hpgl/plotter.h"

#include <numeric>

namespace plugins::hpgl {
namespace {

/// Alternately drawn and skipped, in percent of the period.
const std::vector<double>& StandardPattern(int type)
{
    static const std::vector<double> patterns[LineAttributes::Types] = {
        {0, 100},
        {50, 50},
        {70, 30},
        {80, 10, 0, 10},
        {70, 10, 10, 10},
        {50, 10, 10, 10, 10, 10},
        {70, 10, 0, 10, 0, 10},
        {50, 10, 0, 10, 10, 10, 0, 10},
    };
    return patterns[type - 1];
}

std::vector<Dash> Dashes(const LineAttributes& line, double period)
{
    const int type = std::abs(*line.type);
    const auto& own = line.userPatterns[type - 1];
    const auto& shares = own.empty() ? StandardPattern(type) : own;
    const double total = std::accumulate(shares.begin(), shares.end(), 0.0);
    std::vector<Dash> dashes;
    for (const double share : shares)
        dashes.push_back({period * share / total, dashes.size() % 2 == 0});
    return dashes;
}

} // namespace

Screen PatternScreen(const Sheet& sheet, int number)
{
    return sheet.HasPattern(number) ? Screen{Screen::Kind::Pattern, number} : Screen{};
}

Screen ShadeScreen(int percent)
{
    return percent >= 100 ? Screen{} : Screen{Screen::Kind::Shade, std::max(percent, 0)};
}

Plotter::Plotter(Sheet& target, int unitsPerInch)
    : sheet(target), coordinates(unitsPerInch), stroker_(target)
{}

void Plotter::Initialize()
{
    SetPenDown(false);
    RestoreDefaults();
    coordinates.Reset();
    palette = {};
    position_ = {};
}

void Plotter::RestoreDefaults()
{
    line = {};
    fill = {};
    label = {};
    polygon = {};
    polygonMode = relative = chordsByDeviation = false;
    carriageReturn.reset();
    coordinates.SetScaling({});
    sheet.SetWindow({});
}

void Plotter::EjectPlot()
{
    SetPenDown(false);
    FinishLines();
    sheet.Eject();
    position_ = coordinates.Plotter().origin;
    carriageReturn.reset();
}

void Plotter::SetPenDown(bool down)
{
    if (down == penDown_)
        return;
    LeaveDot();
    stroker_.Lift();
    penDown_ = down;
    dotPending_ = down && !polygonMode;
}

void Plotter::GoTo(Point point)
{
    if (polygonMode)
        polygon.Add(position_, point, penDown_);
    else if (penDown_)
        StartedStroker().Line(position_, point);
    dotPending_ = false;
    position_ = point;
    carriageReturn.reset();
}

void Plotter::Trace(std::span<const Point> points)
{
    Stroker& stroker = StartedStroker();
    stroker.Lift();
    for (std::size_t i = 1; i < points.size(); ++i)
        stroker.Line(points[i - 1], points[i]);
    stroker.Lift();
    dotPending_ = false;
}

void Plotter::FinishLines()
{
    dotPending_ = false;
    stroker_.Finish();
}

void Plotter::LeaveDot()
{
    if (std::exchange(dotPending_, false))
        StartedStroker().Line(position_, position_);
}

void Plotter::EdgePolygon()
{
    Stroker& stroker = StartedStroker();
    for (const auto& outline : polygon.Outlines()) {
        for (std::size_t i = 1; i < outline.size(); ++i) {
            if (outline[i].drawn)
                stroker.Line(outline[i - 1].point, outline[i].point);
        }
        stroker.Lift();
    }
}

void Plotter::FillPolygon(FillRule rule)
{
    if (fill.type == FillKind::Hatched || fill.type == FillKind::CrossHatched)
        return HatchPolygon(rule, fill.type == FillKind::Hatched ? fill.hatch : fill.crossHatch,
                            fill.type == FillKind::CrossHatched);
    FinishLines();
    Ink ink = CurrentInk();
    ink.screen = FillScreen();
    sheet.SetInk(ink);
    sheet.Fill(polygon.Contours(), rule);
}

void Plotter::HatchPolygon(FillRule rule, FillAttributes::Lines lines, bool crossed)
{
    auto contours = polygon.Contours();
    for (Contour& contour : contours)
        contour = ClipContour(sheet.Window(), std::move(contour));

    const Frame& axes = coordinates.Plotter();
    Hatching hatching = {
        .anchor = fill.anchor.value_or(axes.origin),
        .direction = Turned(Unit(axes.xAxis), lines.angle),
        .spacing =
            std::max(1.0, lines.spacing > 0 ? lines.spacing : coordinates.PercentOfDiagonal(1)),
    };
    Stroker& stroker = StartedStroker();
    for (int pass = 0; pass < (crossed ? 2 : 1); ++pass) {
        Hatch(contours, rule, hatching, [&](Point from, Point to) {
            stroker.Line(from, to);
            stroker.Lift();
        });
        hatching.direction = LeftOf(hatching.direction);
    }
}

Screen Plotter::FillScreen() const
{
    switch (fill.type) {
    case FillKind::Shaded: return ShadeScreen(fill.shade);
    case FillKind::UserDefined: return PatternScreen(sheet, fill.userPattern);
    case FillKind::PclHatched: return PatternScreen(sheet, UserPatterns + fill.pclHatch);
    default: return {};
    }
}

Ink Plotter::CurrentInk() const
{
    const int index = palette.IndexOf(palette.pen);
    return {.pen = palette.pen,
            .colour = palette.colours[index].value_or(Palette::DefaultColour(index)),
            .width = InDots(palette.widths[index]),
            .screen = line.screen,
            .opaque = !line.transparent && !line.merge};
}

double Plotter::InDots(Measure measure) const
{
    return measure.relative ? coordinates.PercentOfDiagonal(measure.value)
                            : Millimetres(measure.value);
}

Stroker& Plotter::StartedStroker()
{
    if (stroker_.IsStarted())
        return stroker_;
    LineStyle style = {.shape = line.shape, .ink = CurrentInk()};
    if (line.type == 0) {
        style.kind = LineStyle::Kind::Dots;
    } else if (line.type) {
        style.kind = *line.type > 0 ? LineStyle::Kind::Fixed : LineStyle::Kind::Adaptive;
        style.dashes = Dashes(line, InDots(line.period));
    }
    stroker_.Start(std::move(style));
    return stroker_;
}

} // namespace plugins::hpgl
