// A CAD drawing keeps its scale as two numbers of 16 bits.
#pragma once

#include <string_view>

namespace shopfloor {

struct ScaleFraction {
    int numerator = 1;
    int denominator = 0; ///< 0 fits the drawing to the paper.

    bool operator==(const ScaleFraction&) const = default;
};

/// The usual scales stay as they are written; any other gets the nearest fraction that can be kept.
[[nodiscard]] ScaleFraction ScaleToFraction(double numerator, double denominator);

/// What the operator typed as a scale ("1.25": drawing units per plotted unit) and a numerator
/// ("48": plotted units). Both are made whole by moving their decimal points together, so 1.25 and
/// 48 are 125 and 4800. A text without a number is 0 (fit) as the scale and 1 as the numerator.
/// Terms that do not fit 16 bits are reduced, and only then approximated.
[[nodiscard]] ScaleFraction ReadTypedScale(std::string_view scale, std::string_view numerator);

} // namespace shopfloor
