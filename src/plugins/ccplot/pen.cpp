#include "plugins/ccplot/pen.h"

#include "platform/messenger.h"

namespace plugins::calcomp {
namespace {

constexpr double LongestPattern = 32767;
constexpr std::size_t MostVertices = 1999;

imaging::JuvPoint ToSteps(Point point)
{
    constexpr double Reach = 1 << 24;
    if (!(std::abs(point.x) < Reach && std::abs(point.y) < Reach))
        throw platform::FormatError("The plot leaves the plotter's range.");
    return {static_cast<std::int32_t>(std::lround(point.x)),
            static_cast<std::int32_t>(std::lround(point.y))};
}

} // namespace

void Pen::MoveTo(Point point)
{
    position_ = point;
    moved_ = true;
    if (InPolygon())
        return AddVertex(point);
    const auto steps = ToSteps(point);
    encoder_.MoveTo(steps.x, steps.y);
}

void Pen::DrawTo(Point point)
{
    if (InPolygon() || type_ == LineType::Solid)
        return DrawSolidTo(point);

    const auto line = [this](Point from, Point to) { Line(from, to); };
    if (type_ == LineType::Dotted) {
        if (moved_)
            Line(position_, position_);
        Line(point, point);
    } else if (fitted_) {
        const int repeats = static_cast<int>(Length(point - position_) / dasher_.Period()) + 1;
        dasher_.WalkFitted(position_, point, repeats, line);
    } else {
        dasher_.Walk(position_, point, line);
    }
    MoveTo(point);
    moved_ = false;
}

void Pen::DrawSolidTo(Point point)
{
    if (InPolygon())
        AddVertex(point);
    else
        Line(position_, point);
    position_ = point;
    moved_ = false;
}

void Pen::Line(Point from, Point to)
{
    budget_.Spend(1);
    const auto start = ToSteps(from);
    const auto end = ToSteps(to);
    encoder_.MoveTo(start.x, start.y);
    encoder_.DrawTo(end.x, end.y);
}

void Pen::Select(int number)
{
    number_ = number;
    encoder_.SelectPen(static_cast<std::uint16_t>(number));
}

void Pen::SetPattern(std::vector<Dash> pattern)
{
    dasher_ = Dasher(std::move(pattern));
    if (dasher_.Period() > 0 && dasher_.Period() <= LongestPattern) {
        fitted_ = false;
        type_ = LineType::Dashed;
    } else {
        dasher_ = {};
        type_ = LineType::Dotted;
    }
}

void Pen::ResumePattern()
{
    if (dasher_.Period() > 0)
        type_ = LineType::Dashed;
    dasher_.Restart();
}

void Pen::BeginOutline(int number)
{
    if (InPolygon())
        CloseOutline();
    else
        numberBeforePolygon_ = number_;
    Select(number);
    outlines_.push_back({position_});
}

void Pen::AddVertex(Point point)
{
    if (outlines_.back().back() != point)
        outlines_.back().push_back(point);
}

void Pen::CloseOutline()
{
    AddVertex(outlines_.back().front());
}

void Pen::EndPolygon()
{
    CloseOutline();
    std::vector<imaging::JuvVertex> vertices;
    for (const Contour& outline : std::exchange(outlines_, {})) {
        for (std::size_t i = 0; outline.size() > 1 && i < outline.size(); ++i)
            vertices.push_back({ToSteps(outline[i]), i == 0});
    }
    // The vertex that closes an outline does not make a line an area.
    constexpr std::size_t ClosedTriangle = 4;
    if (vertices.size() > MostVertices)
        platform::Show({.message = "Too complex a polygon.  Internal", .caption = "Calcomp"});
    else if (vertices.size() >= ClosedTriangle)
        encoder_.Polygon(vertices);
    MoveTo(position_);
    Select(numberBeforePolygon_);
}

} // namespace plugins::calcomp
