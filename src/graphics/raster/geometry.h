// Points, rectangles and paths in device pixels. The y axis points down.
#pragma once

#include <algorithm>
#include <span>

namespace graphics {

/// The largest magnitude of a device coordinate. It leaves room for sixteenths of a pixel in 32
/// bits, and for the product of two such differences in 64.
inline constexpr int MaxCoordinate = 1 << 25;

struct Point {
    int x = 0;
    int y = 0;

    bool operator==(const Point&) const = default;
};

/// Left and top belong to the rectangle, right and bottom do not.
struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    /// The rectangle with the two points as opposite corners.
    static Rect Between(Point a, Point b)
    {
        return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
    }

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool Empty() const { return left >= right || top >= bottom; }
    bool Contains(Point p) const
    {
        return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
    }

    Rect Intersected(const Rect& other) const
    {
        return {std::max(left, other.left), std::max(top, other.top), std::min(right, other.right),
                std::min(bottom, other.bottom)};
    }

    Rect Grown(int by) const { return {left - by, top - by, right + by, bottom + by}; }

    bool operator==(const Rect&) const = default;
};

/// A vertex of a polyline or polygon. A move starts a new run or ring.
struct PathPoint {
    Point at;
    bool move = false;

    bool operator==(const PathPoint&) const = default;
};

/// Calls `visit` with each contour of a path.
template <class Visit>
void ForEachContour(std::span<const PathPoint> path, Visit visit)
{
    for (std::size_t begin = 0, end = 1; begin < path.size(); ++end) {
        if (end == path.size() || path[end].move) {
            visit(path.subspan(begin, end - begin));
            begin = end;
        }
    }
}

enum class FillRule { NonZero, EvenOdd };

} // namespace graphics
