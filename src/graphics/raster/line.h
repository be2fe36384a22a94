// Straight strokes of any width and end style.
#pragma once

#include "graphics/raster/canvas.h"

namespace graphics {

inline constexpr int MaxLineWidth = 398;

enum class LineEnd { Round, Square, Flat };

struct Stroke {
    int width = 1; ///< 0 to MaxLineWidth; 0 draws nothing
    LineEnd end = LineEnd::Round;
    Ink ink;

    /// No pixel lies further than this outside the box of the two end points.
    int Reach() const { return end == LineEnd::Square ? width + 2 : width / 2 + 2; }

    auto operator<=>(const Stroke&) const = default;
};

/// Draws one segment with both its ends. There are no joins: the ends of neighbours overlap. The
/// cost depends on the rows inside the canvas, not on the length of the segment.
void DrawLine(const Canvas& canvas, Point from, Point to, const Stroke& stroke);

/// The same pixels, always computed and never taken from a ready-made stamp.
void DrawLineUnstamped(const Canvas& canvas, Point from, Point to, const Stroke& stroke);

/// A line one pixel wide that includes both end points, for outlines.
void VectorLine(const Canvas& canvas, Point from, Point to, const Ink& ink);

} // namespace graphics
