// A CAD drawing keeps its scale as two numbers of 16 bits.
#pragma once

namespace shopfloor {

struct ScaleFraction {
    int numerator = 1;
    int denominator = 0; ///< 0 fits the drawing to the paper.

    bool operator==(const ScaleFraction&) const = default;
};

/// The usual scales stay as they are written; any other gets the nearest fraction that can be kept.
[[nodiscard]] ScaleFraction ScaleToFraction(double numerator, double denominator);

} // namespace shopfloor
