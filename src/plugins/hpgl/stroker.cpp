#include "plugins/hpgl/stroker.h"

#include "plugins/hpgl/coordinates.h"

namespace plugins::hpgl {
namespace {

/// Up to here a line stays a line, whose width the operator's pen set can still change.
constexpr double WidestPlainLineInMillimetres = 1.05;
/// The renderers' widest pen, in dots.
constexpr double WidestPen = 398;
/// A finer pattern than this, in dots, would print as a solid line anyway.
constexpr double ShortestPeriod = 2;
constexpr double SamePoint = 1e-3;

} // namespace

void Stroker::Start(LineStyle style)
{
    Finish();
    style_ = std::move(style);
    dasher_ = Dasher(style_.dashes);
    if (style_.kind != LineStyle::Kind::Dots && dasher_.Period() < ShortestPeriod)
        style_.kind = LineStyle::Kind::Solid;
    const bool round = style_.shape.end == LineEnd::Round && style_.shape.join == LineJoin::Round;
    outlined_ = style_.ink.width > (round ? WidestPen : Millimetres(WidestPlainLineInMillimetres));
    sheet_.SetInk(style_.ink);
    started_ = true;
}

void Stroker::Line(Point from, Point to)
{
    if (style_.kind == LineStyle::Kind::Solid || from == to)
        return Solid(from, to);
    if (style_.kind == LineStyle::Kind::Dots) {
        Solid(from, from);
        return Solid(to, to);
    }
    if (!ClipLine(sheet_.Window(), from, to))
        return;
    const auto solid = [this](Point a, Point b) { Solid(a, b); };
    if (style_.kind == LineStyle::Kind::Fixed) {
        dasher_.Walk(from, to, solid);
    } else {
        const double repeats = std::max(1.0, std::round(Length(to - from) / dasher_.Period()));
        dasher_.WalkFitted(from, to, static_cast<int>(repeats), solid);
    }
}

void Stroker::Lift()
{
    CloseEnds();
    dasher_.Restart();
}

void Stroker::Finish()
{
    CloseEnds();
    started_ = false;
}

void Stroker::Solid(Point from, Point to)
{
    if (outlined_)
        Outline(from, to);
    else
        sheet_.Line(from, to);
}

void Stroker::Outline(Point from, Point to)
{
    if (ends_ && Length(from - ends_->last) > SamePoint)
        CloseEnds();
    if (Length(to - from) <= SamePoint) {
        if (!ends_)
            sheet_.Line(to, to);
        return;
    }
    const Point direction = Unit(to - from);
    if (ends_)
        Join(from, ends_->lastOutwards, direction);
    else
        ends_ = Ends{from, -direction};
    ends_->last = to;
    ends_->lastOutwards = direction;

    const Point side = LeftOf(direction) * (style_.ink.width / 2);
    FillConvex({from + side, from - side, to - side, to + side});
}

void Stroker::CloseEnds()
{
    const auto ends = std::exchange(ends_, std::nullopt);
    if (!ends)
        return;
    if (Length(ends->first - ends->last) <= SamePoint) {
        Join(ends->last, ends->lastOutwards, -ends->firstOutwards);
    } else {
        Cap(ends->first, ends->firstOutwards);
        Cap(ends->last, ends->lastOutwards);
    }
}

void Stroker::Cap(Point at, Point outwards)
{
    const Point ahead = outwards * (style_.ink.width / 2);
    const Point side = LeftOf(ahead);
    switch (style_.shape.end) {
    case LineEnd::Butt: return;
    case LineEnd::Square:
        return FillConvex({at + side, at - side, at - side + ahead, at + side + ahead});
    case LineEnd::Triangular: return FillConvex({at + side, at - side, at + ahead});
    case LineEnd::Round:
        Contour half;
        for (int degrees = -90; degrees <= 90; degrees += 10)
            half.push_back(at + Turned(ahead, degrees));
        return FillConvex(std::move(half));
    }
}

void Stroker::Join(Point at, Point arriving, Point leaving)
{
    const auto [end, join, mitreLimit] = style_.shape;
    const double turn = Degrees(std::atan2(Cross(arriving, leaving), Dot(arriving, leaving)));
    if (join == LineJoin::None || turn == 0)
        return;

    // The wedge that the two lines leave open on the outside of the turn.
    const double radius = style_.ink.width / 2;
    const Point first = LeftOf(arriving) * std::copysign(radius, -turn);
    const Point last = Turned(first, turn);
    const Point middle = Turned(first, turn / 2);
    const double mitre = 1 / std::cos(Radians(turn / 2));

    // The wedge reaches a little into both lines, so that rounding leaves no crack.
    Contour wedge = {at - middle * 0.5, at + first};
    if (join == LineJoin::Round) {
        const int steps = static_cast<int>(std::abs(turn) / 10) + 1;
        for (int step = 1; step < steps; ++step)
            wedge.push_back(at + Turned(first, turn * step / steps));
    } else if (join == LineJoin::Triangular) {
        wedge.push_back(at + middle);
    } else if (join != LineJoin::Bevelled && mitre <= mitreLimit) {
        wedge.push_back(at + middle * mitre);
    } else if (join == LineJoin::Mitred) {
        const double reach =
            radius * (mitreLimit - 1 / mitre) / std::abs(std::sin(Radians(turn / 2)));
        wedge.insert(wedge.end(), {at + first + arriving * reach, at + last - leaving * reach});
    }
    wedge.push_back(at + last);
    FillConvex(std::move(wedge));
}

void Stroker::FillConvex(Contour contour)
{
    sheet_.Fill({std::move(contour)}, FillRule::NonZero);
}

} // namespace plugins::hpgl
