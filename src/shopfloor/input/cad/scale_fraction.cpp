#include "shopfloor/input/cad/scale_fraction.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numeric>
#include <string>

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

/// The operator's edits hold at most this many characters.
constexpr std::size_t TypedLength = 8;

/// The digits and the point of a typed number, blanks skipped, up to any other character; without
/// trailing zeros after the point, nor a point that is left last.
std::string DecimalDigits(std::string_view text)
{
    std::string digits;
    for (const char c : text.substr(0, TypedLength)) {
        if (c == ' ')
            continue;
        if ((c < '0' || c > '9') && c != '.')
            break;
        digits += c;
    }
    if (digits.find('.') != std::string::npos) {
        while (digits.ends_with('0'))
            digits.pop_back();
        if (digits.ends_with('.'))
            digits.pop_back();
    }
    return digits;
}

/// Moves the point one place to the right.
void TimesTen(std::string& digits)
{
    const auto point = digits.find('.');
    if (point == std::string::npos) {
        digits += '0';
        return;
    }
    digits.erase(point, 1);
    if (point + 1 < digits.size())
        digits.insert(point + 1, 1, '.');
}

/// The whole number that the digits begin with; `none` when they begin with none.
long long WholeOf(const std::string& digits, long long none)
{
    long long value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return error == std::errc() && end != digits.data() ? value : none;
}

} // namespace

ScaleFraction ReadTypedScale(std::string_view scaleText, std::string_view numeratorText)
{
    std::string scale = DecimalDigits(scaleText);
    std::string numerator = DecimalDigits(numeratorText);
    while (scale.find('.') != std::string::npos || numerator.find('.') != std::string::npos) {
        TimesTen(scale);
        TimesTen(numerator);
    }
    long long denominatorTerm = WholeOf(scale, 0);
    long long numeratorTerm = WholeOf(numerator, 1);
    if (numeratorTerm == 0)
        numeratorTerm = 1;
    if (denominatorTerm == 0)
        return {static_cast<int>(std::min<long long>(numeratorTerm, LargestTerm)), 0};
    if (denominatorTerm <= LargestTerm && numeratorTerm <= LargestTerm)
        return {static_cast<int>(numeratorTerm), static_cast<int>(denominatorTerm)};
    const long long common = std::gcd(denominatorTerm, numeratorTerm);
    denominatorTerm /= common;
    numeratorTerm /= common;
    if (denominatorTerm <= LargestTerm && numeratorTerm <= LargestTerm)
        return {static_cast<int>(numeratorTerm), static_cast<int>(denominatorTerm)};
    return ScaleToFraction(static_cast<double>(numeratorTerm),
                           static_cast<double>(denominatorTerm));
}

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
