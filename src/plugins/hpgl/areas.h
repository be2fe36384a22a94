// Clipping, and the two ways of filling an area.
#pragma once

#include "plugins/converter/geometry.h"

#include <functional>
#include <span>

namespace plugins::hpgl {

enum class FillRule { EvenOdd, NonZero };

/// Cuts a line down to the part inside the box; false when there is none.
[[nodiscard]] bool ClipLine(const Box& box, Point& from, Point& to);

/// The part of a closed contour inside the box, where every point keeps its winding number.
Contour ClipContour(const Box& box, Contour contour);

/// The same area as contours that neither cross nor overlap. Vector code carries no fill rule, and
/// such contours look the same under either.
std::vector<Contour> Untangle(std::vector<Contour> contours, FillRule rule);

struct Hatching {
    Point anchor;    ///< one of the lines passes through it
    Point direction; ///< of length 1
    double spacing = 1;
};

void Hatch(std::span<const Contour> contours, FillRule rule, const Hatching& hatching,
           const std::function<void(Point from, Point to)>& line);

} // namespace plugins::hpgl
