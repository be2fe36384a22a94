// A device that is handed geometry instead of pixels: a picture on the screen, or a plot writer.
#pragma once

#include "graphics/pens/colour.h"
#include "graphics/raster/line.h"
#include "records/pen_set.h"

#include <optional>
#include <span>

namespace graphics {

/// A pattern that the drawing has selected for its lines or its areas.
struct SelectedPattern {
    int number = 0; ///< the selecting value. It can come again with another mask.
    Mask mask;
};

/// Everything that the current pen draws with.
struct DevicePen {
    int number = 0;
    Colour colour = Black; ///< as the pen set and the drawing have it
    /// The same, after `VisibleColour` unless the pen set maps colours.
    Colour shownColour = Black;
    int width = 1; ///< pixels
    LineEnd end = LineEnd::Round;
    records::PenTransparency transparency = records::PenTransparency::Transparent;
    /// Without a pen set, the end and the pattern mean nothing.
    bool fromPenSet = false;
    /// The drawing asks for lines of their true width and pattern.
    bool screened = false;
    bool negative = false; ///< the drawing is white on black
    Mask pattern;          ///< the pen's own
    std::optional<SelectedPattern> lineScreen;
    std::optional<SelectedPattern> fill;
    FillRule fillRule = FillRule::NonZero;
};

/// Coordinates are page pixels. Lines and polygons are cut to the scene's clip rectangle.
/// Failures are thrown.
class DeviceSink {
public:
    virtual ~DeviceSink() = default;

    /// Comes before the first shape, and again before the first one after any pen command.
    virtual void SelectPen(const DevicePen& pen) = 0;
    /// One or more open runs of at least two points. The first point is a move.
    virtual void Polyline(std::span<const PathPoint> points) = 0;
    virtual void Dot(Point at) = 0;
    /// At least three points. The first is a move, and each move starts a ring.
    virtual void FillPolygon(std::span<const PathPoint> points) = 0;
    /// A dotted rectangle along the inside of `area`.
    virtual void FocusRect(const Rect& /*area*/) {}

    /// Plot languages lay patterns from the bottom up, so that the drawing's own are turned over.
    virtual bool IsPlotWriter() const { return true; }
};

} // namespace graphics
