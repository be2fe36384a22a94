// The round pen: its outline for every radius, and the disc it leaves.
#pragma once

#include "graphics/raster/canvas.h"

#include <vector>

namespace graphics {

inline constexpr int MaxDiscRadius = 199;

/// The midpoint circle of one radius.
struct DiscShape {
    /// A point of the outline: `along` the tangent from the top, and `inward` toward the centre.
    struct OutlinePoint {
        std::uint8_t inward;
        std::uint8_t along;
    };

    std::vector<std::uint8_t> steps;      ///< per step of the octant: 1 where the outline moves in
    std::vector<OutlinePoint> outline;    ///< the octant, both corners of each inward step included
    std::vector<std::uint8_t> halfWidths; ///< per row, from the centre outward
};

/// The shape of a radius from 0 to MaxDiscRadius.
const DiscShape& DiscOfRadius(int radius);

/// Stamps a disc of diameter `width` (1 to 400). The extra pixel of an even width lies to the right
/// of and below the centre.
void DrawCircle(const Canvas& canvas, Point centre, int width, const Ink& ink);

} // namespace graphics
