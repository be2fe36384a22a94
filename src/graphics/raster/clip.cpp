#include "graphics/raster/clip.h"

#include "graphics/raster/stepper.h"

#include <array>

namespace graphics {
namespace {

/// One side of the window.
struct Boundary {
    int Point::*across;
    int Point::*along;
    int position;
    int outward;

    bool Excludes(Point p) const { return (p.*across - position) * outward > 0; }

    /// Where the segment between a point on each side meets the boundary, rounded to nearest.
    Point Crossing(Point a, Point b) const
    {
        if (a.*across > b.*across)
            std::swap(a, b);
        const std::int64_t run = b.*across - a.*across;
        const std::int64_t rise = std::int64_t(position - a.*across) * (b.*along - a.*along);
        Point crossing;
        crossing.*across = position;
        crossing.*along = a.*along + int(FloorDivide(rise + run / 2, run));
        return crossing;
    }
};

std::array<Boundary, 4> BoundariesOf(const Rect& window)
{
    return {{{&Point::x, &Point::y, window.left, -1},
             {&Point::x, &Point::y, window.right, 1},
             {&Point::y, &Point::x, window.bottom, 1},
             {&Point::y, &Point::x, window.top, -1}}};
}

bool IsInside(Point p, const Rect& window)
{
    return p.x >= window.left && p.x <= window.right && p.y >= window.top && p.y <= window.bottom;
}

/// One stage of the Sutherland-Hodgman clipper.
std::vector<Point> ClipRing(const std::vector<Point>& ring, const Boundary& boundary)
{
    std::vector<Point> result;
    for (std::size_t i = 0; i < ring.size(); ++i) {
        const Point from = ring[i];
        const Point to = ring[(i + 1) % ring.size()];
        if (boundary.Excludes(from) != boundary.Excludes(to))
            result.push_back(boundary.Crossing(from, to));
        if (!boundary.Excludes(to))
            result.push_back(to);
    }
    return result;
}

} // namespace

bool ClipSegment(Point& from, Point& to, const Rect& window)
{
    if (IsInside(from, window) && IsInside(to, window))
        return true;
    for (const Boundary& boundary : BoundariesOf(window)) {
        const bool fromOutside = boundary.Excludes(from);
        const bool toOutside = boundary.Excludes(to);
        if (fromOutside && toOutside)
            return false;
        if (fromOutside || toOutside)
            (fromOutside ? from : to) = boundary.Crossing(from, to);
    }
    return true;
}

bool AllInside(std::span<const PathPoint> points, const Rect& window)
{
    return std::ranges::all_of(points, [&](const PathPoint& p) { return IsInside(p.at, window); });
}

std::vector<PathPoint> ClipPolygon(std::span<const PathPoint> points, const Rect& window)
{
    std::vector<PathPoint> result;
    ForEachContour(points, [&](std::span<const PathPoint> contour) {
        std::vector<Point> ring;
        for (const PathPoint& point : contour)
            ring.push_back(point.at);
        if (ring.size() > 1 && ring.front() == ring.back())
            ring.pop_back();
        for (const Boundary& boundary : BoundariesOf(window))
            ring = ClipRing(ring, boundary);
        for (std::size_t i = 0; i < ring.size(); ++i)
            result.push_back({ring[i], i == 0});
    });
    return result;
}

} // namespace graphics
