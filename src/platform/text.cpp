#include "platform/text.h"

#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <limits>

namespace platform {
namespace {

constexpr auto npos = std::string_view::npos;

// In UTF-8 the letters of Latin-1 are this byte and a second one, whose two cases lie 0x20 apart.
// So folding never changes a text's length.
constexpr unsigned char Latin1Lead = 0xC3;
constexpr unsigned char CaseDistance = 0x20;

bool IsLatin1Capital(unsigned char second)
{
    constexpr unsigned char MultiplicationSign = 0x97;
    return second >= 0x80 && second <= 0x9E && second != MultiplicationSign;
}

bool FollowsLatin1Lead(std::string_view text, std::size_t i)
{
    return i > 0 && static_cast<unsigned char>(text[i - 1]) == Latin1Lead;
}

unsigned char LowerAt(std::string_view text, std::size_t i)
{
    const auto byte = static_cast<unsigned char>(ToLower(text[i]));
    return IsLatin1Capital(byte) && FollowsLatin1Lead(text, i) ? byte + CaseDistance : byte;
}

unsigned char UpperAt(std::string_view text, std::size_t i)
{
    const auto byte = static_cast<unsigned char>(ToUpper(text[i]));
    const unsigned char capital = byte - CaseDistance;
    return IsLatin1Capital(capital) && FollowsLatin1Lead(text, i) ? capital : byte;
}

std::string MapBytes(std::string_view text, unsigned char (*at)(std::string_view, std::size_t))
{
    std::string result(text.size(), '\0');
    for (std::size_t i = 0; i < text.size(); ++i)
        result[i] = static_cast<char>(at(text, i));
    return result;
}

/// std::from_chars takes no plus sign.
std::string_view WithoutPlus(std::string_view text)
{
    if (text.starts_with('+') && !text.starts_with("+-"))
        text.remove_prefix(1);
    return text;
}

} // namespace

std::string ToUpper(std::string_view text)
{
    return MapBytes(text, UpperAt);
}

std::string ToLower(std::string_view text)
{
    return MapBytes(text, LowerAt);
}

int CompareNoCase(std::string_view a, std::string_view b)
{
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
        if (const int difference = LowerAt(a, i) - LowerAt(b, i))
            return difference < 0 ? -1 : 1;
    }
    return (a.size() > b.size()) - (a.size() < b.size());
}

bool EqualsNoCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && CompareNoCase(a, b) == 0;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix)
{
    return EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

bool EndsWithNoCase(std::string_view text, std::string_view suffix)
{
    return text.size() >= suffix.size() &&
           EqualsNoCase(text.substr(text.size() - suffix.size()), suffix);
}

std::size_t FindNoCase(std::string_view text, std::string_view part, std::size_t from)
{
    for (; from <= text.size() && part.size() <= text.size() - from; ++from) {
        if (EqualsNoCase(text.substr(from, part.size()), part))
            return from;
    }
    return npos;
}

std::string_view TrimLeft(std::string_view text, std::string_view set)
{
    return text.substr(std::min(text.find_first_not_of(set), text.size()));
}

std::string_view TrimRight(std::string_view text, std::string_view set)
{
    return text.substr(0, text.find_last_not_of(set) + 1);
}

std::string_view Trim(std::string_view text, std::string_view set)
{
    return TrimLeft(TrimRight(text, set), set);
}

std::vector<std::string> Split(std::string_view text, char separator)
{
    std::vector<std::string> pieces;
    for (;;) {
        const auto end = text.find(separator);
        pieces.emplace_back(text.substr(0, end));
        if (end == npos)
            return pieces;
        text.remove_prefix(end + 1);
    }
}

std::vector<std::string> Tokens(std::string_view text, std::string_view separators)
{
    std::vector<std::string> pieces;
    while (!(text = TrimLeft(text, separators)).empty()) {
        pieces.emplace_back(text.substr(0, text.find_first_of(separators)));
        text.remove_prefix(pieces.back().size());
    }
    return pieces;
}

std::vector<std::string> Lines(std::string_view text)
{
    std::vector<std::string> lines;
    while (!text.empty()) {
        lines.emplace_back(text.substr(0, text.find_first_of("\r\n")));
        text.remove_prefix(lines.back().size());
        text.remove_prefix(text.starts_with("\r\n") ? 2 : std::min<std::size_t>(1, text.size()));
    }
    return lines;
}

std::string Join(const std::vector<std::string>& pieces, std::string_view separator)
{
    std::string result;
    for (const auto& piece : pieces) {
        if (&piece != pieces.data())
            result += separator;
        result += piece;
    }
    return result;
}

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to)
{
    std::string result;
    for (std::size_t at = 0; !from.empty() && (at = text.find(from)) != npos;) {
        result.append(text.substr(0, at)).append(to);
        text.remove_prefix(at + from.size());
    }
    return result.append(text);
}

namespace {

std::atomic<DecimalSeparatorSource> decimalSeparatorSource = nullptr;

} // namespace

void SetDecimalSeparatorSource(DecimalSeparatorSource source)
{
    decimalSeparatorSource = source;
}

std::string DecimalSeparator()
{
    const DecimalSeparatorSource source = decimalSeparatorSource;
    return source ? source() : ".";
}

std::string LocalizeDecimalPoint(std::string_view text)
{
    const std::string separator = DecimalSeparator();
    if (separator == ".")
        return std::string(text);
    std::string result;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool inNumber = text[i] == '.' && i > 0 && IsDigit(text[i - 1]) &&
                              i + 1 < text.size() && IsDigit(text[i + 1]);
        if (inNumber)
            result += separator;
        else
            result += text[i];
    }
    return result;
}

std::string LocalNumber(double value, int decimals)
{
    return LocalizeDecimalPoint(fmt::format("{:.{}f}", value, decimals));
}

std::string WithoutControlCharacters(std::string_view text)
{
    std::string result(text);
    std::ranges::replace_if(
        result, [](unsigned char c) { return c < ' ' || c == '\x7F'; }, ' ');
    return result;
}

std::optional<std::int64_t> ParseInteger(std::string_view text, int base)
{
    text = WithoutPlus(Trim(text));
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.begin(), text.end(), value, base);
    if (error != std::errc() || end != text.end())
        return std::nullopt;
    return value;
}

std::optional<double> ParseReal(std::string_view text)
{
    text = WithoutPlus(Trim(text));
    double value = 0;
    const auto [end, error] = std::from_chars(text.begin(), text.end(), value);
    if (error != std::errc() || end != text.end() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

int LeadingInteger(std::string_view text)
{
    using Limits = std::numeric_limits<int>;
    text = WithoutPlus(TrimLeft(text));
    int value = 0;
    if (std::from_chars(text.begin(), text.end(), value).ec == std::errc::result_out_of_range)
        return text.starts_with('-') ? Limits::min() : Limits::max();
    return value;
}

double LeadingReal(std::string_view text)
{
    text = WithoutPlus(TrimLeft(text));
    double value = 0;
    std::from_chars(text.begin(), text.end(), value);
    return std::isfinite(value) ? value : 0;
}

} // namespace platform
