#include "plugins/hpgl/scanner.h"

#include "platform/text.h"

#include <algorithm>
#include <cstdint>

namespace plugins::hpgl {
namespace {

/// The range of the language's numbers.
constexpr double LargestNumber = 1 << 30;

bool IsLineBreak(char byte)
{
    return byte == '\r' || byte == '\n';
}

} // namespace

bool Scanner::Accept(char byte)
{
    if (AtEnd() || Peek() != byte)
        return false;
    ++position_;
    return true;
}

std::string_view Scanner::TakeThrough(char end)
{
    const auto taken = Rest().substr(0, Rest().find(end));
    Skip(taken.size() + 1);
    return taken;
}

void Scanner::SkipSeparators()
{
    while (!AtEnd() && (Peek() == ',' || Peek() == ' ' || Peek() == '\t' || Peek() == '\0' ||
                        IsLineBreak(Peek())))
        ++position_;
}

std::optional<double> Scanner::BareNumber()
{
    const char first = Peek();
    const bool hasSign = first == '-' || first == '+';
    if (!hasSign && first != '.' && !platform::IsDigit(first))
        return std::nullopt;
    position_ += hasSign;
    while (hasSign && Peek() == ' ')
        ++position_;

    // Up to 15 digits are an exact integer, which the clamp leaves alone or takes to its limit, as
    // it would digit by digit; any more go on digit by digit.
    constexpr std::size_t ExactDigits = 15;
    const std::size_t exactEnd = std::min(data_.size(), position_ + ExactDigits);
    std::uint64_t whole = 0;
    for (; position_ < exactEnd && platform::IsDigit(data_[position_]); ++position_)
        whole = whole * 10 + static_cast<std::uint64_t>(data_[position_] - '0');
    double value = std::min(static_cast<double>(whole), LargestNumber);
    for (; platform::IsDigit(Peek()); ++position_)
        value = std::min(value * 10 + (Peek() - '0'), LargestNumber);
    if (Accept('.')) {
        constexpr double FinestPlace = 1e12;
        double fraction = 0;
        double place = 1;
        for (; platform::IsDigit(Peek()); ++position_) {
            if (place < FinestPlace) {
                fraction = fraction * 10 + (Peek() - '0');
                place *= 10;
            }
        }
        value += fraction / place;
    }
    return first == '-' ? -value : value;
}

std::optional<double> Scanner::Number()
{
    SkipSeparators();
    return BareNumber();
}

std::optional<int> Scanner::Integer()
{
    const auto number = Number();
    return number ? std::optional(static_cast<int>(std::lround(*number))) : std::nullopt;
}

std::optional<Point> Scanner::Pair()
{
    const auto x = Number();
    const auto y = x ? Number() : std::nullopt;
    return y ? std::optional(Point{*x, *y}) : std::nullopt;
}

void Scanner::SkipParameters()
{
    for (;;) {
        if (Number())
            continue;
        // A quote without a partner is junk, and must not swallow the rest of the plot.
        if (Peek() != '"' || Rest().find('"', 1) == std::string_view::npos)
            return;
        Skip(1);
        TakeThrough('"');
    }
}

} // namespace plugins::hpgl
