// Cuts segments and polygons to a window, for devices that are handed geometry instead of pixels.
// Here all four sides belong to the window.
#pragma once

#include "graphics/raster/geometry.h"

#include <span>
#include <vector>

namespace graphics {

/// Moves the ends that lie outside onto the window. False when nothing of the segment is inside.
[[nodiscard]] bool ClipSegment(Point& from, Point& to, const Rect& window);

bool AllInside(std::span<const PathPoint> points, const Rect& window);

/// Cuts each ring of a polygon to the window; rings that lie outside are dropped.
std::vector<PathPoint> ClipPolygon(std::span<const PathPoint> points, const Rect& window);

} // namespace graphics
