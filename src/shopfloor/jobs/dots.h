// Arithmetic on lengths in dots, safe for whatever numbers a file has put into a drawing.
#pragma once

#include "records/units.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace shopfloor::jobs {

/// Truncates, and saturates.
[[nodiscard]] inline int WholeDots(double dots)
{
    return std::isnan(dots) ? 0 : static_cast<int>(std::clamp<double>(dots, -INT_MAX, INT_MAX));
}

/// A resolution that is not set counts as the base resolution.
[[nodiscard]] inline double DotsPerInch(int resolution)
{
    return resolution > 0 ? resolution : records::BaseDpi;
}

/// The same length at another resolution.
[[nodiscard]] inline int Rescaled(int dots, int from, int to)
{
    return WholeDots(dots * DotsPerInch(to) / DotsPerInch(from));
}

} // namespace shopfloor::jobs
