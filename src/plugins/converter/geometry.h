// Plane geometry in real numbers, y upwards.
#pragma once

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace plugins {

struct Point {
    double x = 0;
    double y = 0;

    bool operator==(const Point&) const = default;
    Point operator+(Point other) const { return {x + other.x, y + other.y}; }
    Point operator-(Point other) const { return {x - other.x, y - other.y}; }
    Point operator-() const { return {-x, -y}; }
    Point operator*(double factor) const { return {x * factor, y * factor}; }
};

using Contour = std::vector<Point>;

inline double Dot(Point a, Point b)
{
    return a.x * b.x + a.y * b.y;
}
inline double Cross(Point a, Point b)
{
    return a.x * b.y - a.y * b.x;
}
inline double Length(Point a)
{
    return std::sqrt(Dot(a, a));
}
inline Point Between(Point a, Point b, double share)
{
    return a + (b - a) * share;
}

/// A quarter turn counter-clockwise.
inline Point LeftOf(Point a)
{
    return {-a.y, a.x};
}

/// The same direction with length 1; the x axis for a vector of no length.
inline Point Unit(Point a)
{
    const double length = Length(a);
    return length > 0 ? a * (1 / length) : Point{1, 0};
}

inline double Radians(double degrees)
{
    return degrees * std::numbers::pi / 180;
}
inline double Degrees(double radians)
{
    return radians * 180 / std::numbers::pi;
}
inline double AngleOf(Point a)
{
    return Degrees(std::atan2(a.y, a.x));
}

/// Turns counter-clockwise about the origin.
inline Point Turned(Point a, double degrees)
{
    return a * std::cos(Radians(degrees)) + LeftOf(a) * std::sin(Radians(degrees));
}

struct Box {
    Point low;
    Point high;

    static Box Spanning(Point a, Point b)
    {
        return {{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}};
    }

    bool Contains(Point p) const
    {
        return p.x >= low.x && p.x <= high.x && p.y >= low.y && p.y <= high.y;
    }
};

/// An affine map: the images of the two unit vectors and of the origin.
struct Frame {
    Point xAxis = {1, 0};
    Point yAxis = {0, 1};
    Point origin;

    Point Vector(Point v) const { return xAxis * v.x + yAxis * v.y; }
    Point operator()(Point p) const { return origin + Vector(p); }

    /// First `inner`, then this.
    Frame After(const Frame& inner) const
    {
        return {Vector(inner.xAxis), Vector(inner.yAxis), (*this)(inner.origin)};
    }

    /// The point that is mapped to `p`.
    Point Source(Point p) const
    {
        const Point v = p - origin;
        return Point{Cross(v, yAxis), Cross(xAxis, v)} * (1 / Cross(xAxis, yAxis));
    }
};

} // namespace plugins
