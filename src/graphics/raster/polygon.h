// Polygon filling: the general scan converter, and a short cut for small simple shapes.
#pragma once

#include "graphics/raster/canvas.h"

#include <functional>
#include <span>
#include <vector>

namespace graphics {

/// The points of a path to be scanned are in sixteenths of a pixel.
inline constexpr int SubPixels = 16;

/// Receives the part of scan line `y` between two edges: the first pixel at or to the right of
/// each. The two may be equal.
using SpanReceiver = std::function<void(int y, int left, int right)>;

/// Scan-converts a path of any size. A move starts a contour, and every contour is closed. An edge
/// counts on the scan lines from its upper end to just before its lower end. Only the lines in
/// `clip` are visited, and spans are cut to its left and right.
void FillPath(std::span<const PathPoint> path, FillRule rule, const Rect& clip,
              const SpanReceiver& receive);

/// The path, in sixteenths, for the vertices of a drawing's polygon, which are in pixels. A ring
/// that has collapsed onto one row becomes a strip, so that it does not vanish.
std::vector<PathPoint> PolygonPath(std::span<const PathPoint> vertices);

/// Fills such a path as a drawing's polygons are filled: a span takes in the pixel of its right
/// edge and the row below it, so that areas which share an edge leave no seam.
void FillPolygon(const Canvas& canvas, std::span<const PathPoint> path, FillRule rule,
                 const Ink& ink);

/// Whether the outline changes its vertical direction at most twice.
bool IsYMonotonePolygon(std::span<const PathPoint> vertices);

/// Fills a y-monotone polygon given in pixels: both side edges, but not the bottom row.
void FillConvexPolygon(const Canvas& canvas, std::span<const PathPoint> vertices, const Ink& ink);

/// The box from the smallest to the largest coordinates of at least one point.
Rect BoundsOf(std::span<const PathPoint> points);

} // namespace graphics
