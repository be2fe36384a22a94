#include "tickets/pen_table.h"

#include "platform/text.h"
#include "records/units.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>

namespace tickets {
namespace {

template <class Number>
bool TakeNumber(std::string_view& text, Number& number)
{
    text = platform::TrimLeft(text);
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    text.remove_prefix(static_cast<std::size_t>(end - text.data()));
    return error == std::errc();
}

std::optional<PenRange> ParseEntry(std::string_view text)
{
    PenRange range;
    if (!TakeNumber(text, range.first))
        return std::nullopt;
    range.last = range.first;
    text = platform::TrimLeft(text);
    if (text.starts_with('-')) {
        text.remove_prefix(1);
        if (!TakeNumber(text, range.last))
            return std::nullopt;
    }
    if (TakeNumber(text, range.width) && std::isfinite(range.width) &&
        TakeNumber(text, range.pattern))
        return range;
    return std::nullopt;
}

std::string Scaled(std::string_view text, double factor)
{
    std::string scaled;
    for (const PenRange& pens : ParsePenTable(text.substr(0, text.rfind(';') + 1)))
        scaled += fmt::format("{} - {} {:f} {};", pens.first, pens.last, pens.width * factor,
                              pens.pattern);
    return scaled;
}

} // namespace

std::vector<PenRange> ParsePenTable(std::string_view text)
{
    std::vector<PenRange> table;
    for (const std::string& entry : platform::Tokens(text, ";")) {
        if (const auto range = ParseEntry(entry))
            table.push_back(*range);
    }
    return table;
}

std::string ConvertPenTableToMillimetres(std::string_view text)
{
    return Scaled(text, records::MillimetresPerInch);
}

std::string ConvertPenTableToInches(std::string_view text)
{
    return Scaled(text, 1 / records::MillimetresPerInch);
}

} // namespace tickets
