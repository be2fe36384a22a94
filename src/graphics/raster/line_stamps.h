// Ready-made shapes for the short strokes of narrow round pens, which make up most of a drawing.
#pragma once

#include "graphics/raster/line.h"

#include <vector>

namespace graphics {

/// Every short segment of one pen width, as the general routine draws it.
class LineStamps {
public:
    static constexpr int MinWidth = 2;
    static constexpr int MaxWidth = 14;
    static constexpr int MaxStep = 31;

    /// Whether there is a stamp for a step that does not lead upward.
    static bool Covers(const Stroke& stroke, Point step)
    {
        return stroke.end == LineEnd::Round && stroke.width >= MinWidth &&
               stroke.width <= MaxWidth && step.y <= MaxStep && step.x >= -MaxStep &&
               step.x <= MaxStep;
    }

    /// The stamps of a width, built when first asked for.
    static const LineStamps& OfWidth(int width);

    explicit LineStamps(int width);

    /// False, with nothing drawn, for the few shapes that have a notch and so have no stamp.
    [[nodiscard]] bool Draw(const Canvas& canvas, Point upper, Point step, const Ink& ink) const;

private:
    /// The ink of one row, in columns from the left of a box 64 pixels wide; `end` is excluded.
    struct Run {
        std::uint8_t start;
        std::uint8_t end;
    };

    struct Stamp {
        std::uint32_t firstRun = 0;
        std::int16_t top = 0; ///< relative to the upper end point
        std::int16_t rows = 0;
    };

    static std::size_t Index(Point step);
    void Record(int width, Point step);

    std::vector<Stamp> stamps_;
    std::vector<Run> runs_;
};

} // namespace graphics
