#include "plugins/hpgl/polygon_buffer.h"

#include <utility>

namespace plugins::hpgl {

void PolygonBuffer::Begin(Point start)
{
    outlines_.assign(1, {{start}});
    open_ = true;
}

void PolygonBuffer::Assign(const Contour& figure)
{
    Begin(figure.front());
    for (std::size_t i = 1; i < figure.size(); ++i)
        Add(figure[i - 1], figure[i], true);
    Close(figure.back(), true);
}

void PolygonBuffer::Add(Point from, Point to, bool drawn)
{
    // A move with the pen up is part of the boundary. But many programs use one in place of PM1,
    // so a move from a complete outline begins the next.
    if (!drawn && (!open_ || outlines_.back().front().point == outlines_.back().back().point)) {
        outlines_.push_back({{to}});
    } else {
        if (!open_)
            outlines_.push_back({{from}});
        outlines_.back().push_back({to, drawn});
    }
    open_ = true;
}

Point PolygonBuffer::Close(Point position, bool drawn)
{
    if (!std::exchange(open_, false))
        return position;
    Outline& outline = outlines_.back();
    const Point start = outline.front().point;
    if (outline.back().point != start)
        outline.push_back({start, drawn});
    return start;
}

std::vector<Contour> PolygonBuffer::Contours() const
{
    std::vector<Contour> contours;
    for (const Outline& outline : outlines_) {
        Contour& contour = contours.emplace_back();
        for (const Vertex& vertex : outline)
            contour.push_back(vertex.point);
    }
    return contours;
}

} // namespace plugins::hpgl
