// The pixels of a sloped segment of a wide pen, worked out step by step as the walkers that trace
// its outline go, for comparison with the rasteriser's closed forms.
//
// A segment is a quadrilateral P1 P2 P3 P4: P1 its top corner, P1-P2 and P3-P4 the ends, P1-P4 and
// P2-P3 the long sides. Every edge is traced by the error rule of one-pixel lines, and each row is
// filled between the edges that a walker stands on. Two walkers start at P1 and P3 and go together
// until the ends are traced (a flat segment steps the long sides a column at a time, a steep one
// the ends); then the upper walker goes on alone down to the row of P4, which the lower walker
// has reached, filling from P1-P4 to P2-P3 traced from P2. A segment shorter than its pen is wide
// (fewer rows than its ends) has rows that neither long side reaches: they go from P4-P3, traced
// from P4, to P1-P2.
#pragma once

#include "page.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <utility>
#include <vector>

namespace graphics::model {

/// The outline points (moves inward, along) of the octant of the midpoint circle of `radius`.
inline std::vector<std::pair<int, int>> OutlineOfRadius(int radius, int* steps = nullptr)
{
    std::vector<std::pair<int, int>> pairs{{0, 0}};
    if (radius == 0)
        return pairs;
    std::int64_t y = radius;
    std::int64_t remainder = std::int64_t(radius) * radius;
    int moves = 0;
    int k = 0;
    for (;; ++k) {
        remainder -= 2 * k + 1;
        pairs.push_back({moves, k + 1});
        if (y * (y - 1) >= remainder) {
            --y;
            pairs.push_back({++moves, k + 1});
        }
        if (y < k + 1)
            break;
    }
    if (steps)
        *steps = k + 1;
    return pairs;
}

/// One edge traced by the error rule, one pixel at a time, from its first end.
class Edge {
public:
    Edge(Point from, Point to, bool alongX)
        : at_(from),
          stepX_(to.x < from.x ? -1 : 1),
          stepY_(to.y < from.y ? -1 : 1),
          major_(alongX ? std::abs(to.x - from.x) : std::abs(to.y - from.y)),
          minor_(alongX ? std::abs(to.y - from.y) : std::abs(to.x - from.x)),
          error_(2 * minor_ - major_),
          alongX_(alongX)
    {}

    Point At() const { return at_; }
    /// One step along the major axis; true when the minor one moved as well.
    bool Step()
    {
        const bool side = error_ >= 0;
        (alongX_ ? at_.x : at_.y) += alongX_ ? stepX_ : stepY_;
        if (side)
            (alongX_ ? at_.y : at_.x) += alongX_ ? stepY_ : stepX_;
        error_ += 2 * minor_ - (side ? 2 * major_ : 0);
        return side;
    }

private:
    Point at_;
    int stepX_, stepY_, major_, minor_, error_;
    bool alongX_;
};

/// The first and the last column that an edge traced from `from` has on each of its rows.
inline std::map<int, std::pair<int, int>> RowsOf(Point from, Point to, bool alongX)
{
    std::map<int, std::pair<int, int>> rows;
    Edge edge(from, to, alongX);
    for (;;) {
        const Point at = edge.At();
        auto [row, added] = rows.try_emplace(at.y, at.x, at.x);
        row->second = {std::min(row->second.first, at.x), std::max(row->second.second, at.x)};
        if (at == to)
            return rows;
        edge.Step();
    }
}

struct Sloped {
    Point from, to;
    int width;
    int extension; ///< how far square ends reach past the end points, 0 for flat ends
};

/// The pixels, on a page of its own; nothing for a segment that is not sloped. `shorter` tells
/// whether its long sides have fewer rows than its ends.
inline TestPage Draw(Sloped s, int pageWidth, int pageHeight, bool* shorter = nullptr)
{
    TestPage page(pageWidth, pageHeight);
    if (s.to.y < s.from.y)
        std::swap(s.from, s.to);
    Point upper = s.from;
    Point lower = s.to;
    const bool right = lower.x > upper.x;
    const int e = 1 - s.width % 2;
    // A segment going down to the right is the mirror image of one going down to the left.
    const auto mirrored = [&](int x) { return right ? 2 * s.from.x + e - x : x; };
    if (right)
        lower.x = 2 * upper.x - lower.x;
    const int adx = upper.x - lower.x;
    const int ady = lower.y - upper.y;
    const auto fill = [&](int y, int a, int b) {
        if (y < 0 || y >= pageHeight)
            return;
        // minmax of two temporaries would hand back references to them.
        const int ma = mirrored(a), mb = mirrored(b);
        const auto [left, last] = std::minmax(ma, mb);
        page.Whole().FillSpan(y, left, last + 1, {});
    };

    const int h = adx * 256 / (adx + ady);
    const int v = ady * 256 / (adx + ady);
    const int pushX = (h * s.extension + 128) / 256;
    const int pushY = (v * s.extension + 128) / 256;
    upper = {upper.x + pushX, upper.y - pushY};
    lower = {lower.x - pushX, lower.y + pushY};
    const int A = adx + 2 * pushX;
    const int D = ady + 2 * pushY;

    const int t = (s.width - 1) / 2;
    const bool steepOffset = adx < ady;
    const int f = steepOffset ? v : h;
    const auto outline = OutlineOfRadius(t);
    int xo = 0, yo = t;
    for (std::size_t i = 1; t > 0 && i < outline.size(); ++i) {
        xo = outline[i].second;
        yo = t - outline[i].first;
        if (unsigned(yo * 256) / unsigned(xo + yo + e) < unsigned(f))
            break;
    }
    const int ox = steepOffset ? std::max(yo, xo) : xo;
    const int oy = steepOffset ? xo : std::max(yo, xo);
    const Point p1{upper.x - ox, upper.y - oy}, p2{upper.x + ox + e, upper.y + oy + e};
    const Point p3{lower.x + ox + e, lower.y + oy + e}, p4{lower.x - ox, lower.y - oy};
    const int capHeight = 2 * oy + e;
    if (shorter)
        *shorter = D < capHeight;
    if (D < capHeight) {
        // The long sides run out before the ends do. Above P4 a row goes from P1-P4 to P1-P2,
        // below P2 from P3-P4 to P3-P2, and between the two from P4-P3, traced from P4, to P1-P2.
        const bool flat = A > D;
        const auto upperLong = RowsOf(p1, p4, flat), upperCap = RowsOf(p1, p2, !flat);
        const auto lowerCap = RowsOf(p3, p4, !flat), lowerLong = RowsOf(p3, p2, flat);
        const auto fromP4 = RowsOf(p4, p3, !flat);
        for (int y = p1.y; y <= p3.y; ++y) {
            if (y <= p4.y)
                fill(y, upperLong.at(y).first, upperCap.at(y).second);
            else if (y < p2.y)
                fill(y, fromP4.at(y).first, upperCap.at(y).second);
            else
                fill(y, lowerCap.at(y).first, lowerLong.at(y).second);
        }
        return page;
    }
    fill(p1.y, p1.x, p1.x);
    fill(p3.y, p3.x, p3.x);

    // A flat segment's walkers go a column of the long edges at a time, a steep one's a column of
    // the ends; the other edges follow with each of their rows.
    const bool flat = A > D;
    Edge upperLong(p1, p4, flat), lowerLong(p3, p2, flat);
    Edge upperCap(p1, p2, !flat), lowerCap(p3, p4, !flat);
    Edge& upperLead = flat ? upperLong : upperCap;
    Edge& lowerLead = flat ? lowerLong : lowerCap;
    Edge& upperFollower = flat ? upperCap : upperLong;
    Edge& lowerFollower = flat ? lowerCap : lowerLong;
    const auto walk = [&] {
        fill(upperCap.At().y, upperLong.At().x, upperCap.At().x);
        fill(lowerCap.At().y, lowerLong.At().x, lowerCap.At().x);
    };
    while (!(upperCap.At() == p2)) {
        lowerLead.Step();
        if (upperLead.Step()) {
            upperFollower.Step();
            lowerFollower.Step();
        }
        walk();
    }
    // The upper walker alone, from P1-P4 to P2-P3 traced from P2, down to P4.
    for (Edge other(p2, p3, flat); !(upperLong.At() == p4);) {
        upperLong.Step();
        while (other.At().y < upperLong.At().y)
            other.Step();
        fill(upperLong.At().y, upperLong.At().x, other.At().x);
    }
    return page;
}

} // namespace graphics::model
