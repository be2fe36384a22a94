#pragma once

#include "records/units.h"

#include <string>

namespace graphics {

/// How a ruler is divided at a zoom. It snaps the zoom so that its ticks fall on whole pixels.
struct RulerScale {
    /// `zoom` is in pixels for each of the `resolution` dots of an inch.
    static RulerScale For(records::Units units, int resolution, double zoom);

    /// What stands at a tick so many pixels from the zero.
    [[nodiscard]] std::string Label(int distance) const;

    /// The ticks from one shown label to the next, when the longest label is so many pixels
    /// wide. Far from the zero the figures outgrow the room that the division gives them; then
    /// only every second, fourth... label is shown, so that none runs into the next.
    [[nodiscard]] int LabelStride(int widestLabel) const;

    /// The length of a tick that has no label: 4, 6 or 8 pixels by its place between two labels;
    /// the fifths of a vertical ruler 5 and 8.
    [[nodiscard]] int MinorTickLength(int index, bool vertical = false) const;

    /// The pixels between a label's tick and the label, and at least between two labels.
    static constexpr int LabelInset = 3;

    records::Units units = records::Units::Inches;
    double zoom = 1;
    /// For an inch, a centimetre, or a hundred dots of 1/400 inch.
    int pixelsPerUnit = 1;
    int tickSpacing = 8;
    int ticksPerLabel = 4;
    int decimals = 0;
};

} // namespace graphics
