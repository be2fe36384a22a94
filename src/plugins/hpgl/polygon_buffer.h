#pragma once

#include "plugins/converter/geometry.h"

namespace plugins::hpgl {

/// The outlines that EP edges and FP fills, in dots.
class PolygonBuffer {
public:
    struct Vertex {
        Point point;
        bool drawn = false; ///< the pen was down on the way here
    };
    using Outline = std::vector<Vertex>;

    /// Empties the buffer and begins an outline.
    void Begin(Point start);
    /// Makes a closed figure the whole content.
    void Assign(const Contour& figure);

    void Add(Point from, Point to, bool drawn);
    /// Leads the open outline back to its start, and returns that.
    Point Close(Point position, bool drawn);

    bool IsOpen() const { return open_; }
    const std::vector<Outline>& Outlines() const { return outlines_; }
    std::vector<Contour> Contours() const;

private:
    std::vector<Outline> outlines_;
    bool open_ = false;
};

} // namespace plugins::hpgl
