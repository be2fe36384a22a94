// Units of length.
#pragma once

#include <cstdint>

namespace records {

/// The resolution of every length that is stored without one of its own.
inline constexpr int BaseDpi = 400;
inline constexpr double MillimetresPerInch = 25.4;

/// The unit in which lengths are shown to the operator.
enum class Units : std::int32_t {
    Unset = 0,
    Inches = 1,
    Millimetres = 2,
    Centimetres = 3,
    Dots = 4
};

} // namespace records
