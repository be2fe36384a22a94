// Turns the lines and curves of a glyph into closed contours of straight segments.
#pragma once

#include "graphics/raster/geometry.h"

#include <cstdint>
#include <vector>

namespace graphics {

/// Closed contours in sixteenths of a dot, with y growing upward from the base line. The last
/// point of each repeats its first.
using Outline = std::vector<PathPoint>;

class OutlineBuilder {
public:
    /// A position in 16.16 fixed-point dots.
    struct Fixed {
        int64_t x = 0;
        int64_t y = 0;
    };

    void MoveTo(Fixed point);
    void LineTo(Fixed point);
    void QuadraticTo(Fixed control, Fixed end);
    /// A curve becomes 3 to 20 straight pieces, by how far it strays from its chord.
    void CubicTo(Fixed first, Fixed second, Fixed end);

    [[nodiscard]] Outline Finish();

private:
    void CloseContour();

    Outline outline_;
    Point contourStart_;
    Fixed current_;
};

} // namespace graphics
