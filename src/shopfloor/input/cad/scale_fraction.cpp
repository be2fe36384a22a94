#include "shopfloor/input/cad/scale_fraction.h"

#include <algorithm>
#include <cmath>

namespace shopfloor {
namespace {

constexpr int LargestTerm = 65'535;
constexpr int FixedTerm = 32'767;

constexpr int UsualReductions[] = {0,  1,  2,  4,  8,  10,  12,  16,  20,  24,  30,  32,
                                   40, 48, 50, 64, 96, 100, 128, 192, 384, 768, 1536};
constexpr int UsualEnlargements[] = {2, 4, 8, 10, 100, 1000};

int NearestTerm(double value)
{
    return static_cast<int>(std::clamp<long>(std::lround(value), 1, LargestTerm));
}

} // namespace

ScaleFraction ScaleToFraction(double numerator, double denominator)
{
    if (numerator == 1 && std::ranges::count(UsualReductions, denominator) > 0)
        return {1, static_cast<int>(denominator)};
    if (denominator == 1 && std::ranges::count(UsualEnlargements, numerator) > 0)
        return {static_cast<int>(numerator), 1};

    const double ratio = numerator / denominator;
    if (ratio >= LargestTerm)
        return {LargestTerm, 1};
    if (!(ratio > 1.0 / (LargestTerm + 1)))
        return {1, LargestTerm};
    if (ratio >= 1)
        return {FixedTerm, NearestTerm(FixedTerm / ratio)};
    return {NearestTerm(FixedTerm * ratio), FixedTerm};
}

} // namespace shopfloor
