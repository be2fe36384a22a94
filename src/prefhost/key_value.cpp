#include "prefhost/key_value.h"

#include "platform/text.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace prefhost {
namespace {

bool Within(std::int32_t number, std::int32_t low, std::int32_t high)
{
    return number >= low && number <= high;
}

KeyData NewData(KeyType type)
{
    using enum KeyType;
    switch (type) {
    case Date: return CDateValue{};
    case Time: return CTimeValue{};
    case Bool:
    case Check: return CBoolValue{};
    case Int: return CIntValue{};
    case Float:
    case Percent: return CFloatValue{};
    case String:
    case File:
    case Dir: return CStringValue{};
    case List:
    case FileList:
    case DirList: return CStringListValue{};
    case Combo:
    case Radio: return COptionValue{};
    case Ip: return CIpValue{};
    case PaperSize: return CPaperSizeValue{};
    default: return {};
    }
}

} // namespace

bool CDateValue::Accepts(const TimeDateFields& date)
{
    const auto [month, day, year] = date;
    return Within(month, 1, 12) && Within(day, 1, 31) && Within(year, Epoch.back(), LastYear);
}

TimeDateFields CDateValue::Normalised(const TimeDateFields& date)
{
    const auto [month, day, year] = date;
    const std::chrono::year_month_day real =
        std::chrono::sys_days(std::chrono::year(year) / month / day);
    return {static_cast<std::int32_t>(unsigned(real.month())),
            static_cast<std::int32_t>(unsigned(real.day())), int(real.year())};
}

bool CTimeValue::Accepts(const TimeDateFields& time)
{
    const auto [hour, minute, second] = time;
    return Within(hour, 0, 23) && Within(minute, 0, 59) && Within(second, 0, 59);
}

std::string CFloatValue::Format(double number) const
{
    constexpr std::int32_t MostDecimals = 30;
    return fmt::format("{:.{}f}", number, std::clamp(digits, 0, MostDecimals));
}

std::int32_t WholePart(double number)
{
    using Range = std::numeric_limits<std::int32_t>;
    return std::isnan(number)
               ? 0
               : static_cast<std::int32_t>(std::clamp<double>(number, Range::min(), Range::max()));
}

bool CStringValue::Accepts(std::string_view text) const
{
    return !hasLimits || std::ssize(platform::ToCodePoints(text)) <= maximumLength;
}

void CPaperSizeValue::Append(PaperSizeEntry entry)
{
    if (entries.size() >= MaxEntries)
        return;
    entry.name = platform::Characters(entry.name, 0, PaperSizeEntry::MaxNameLength);
    entries.push_back(std::move(entry));
}

CKeyValue NewKeyValue(KeyType type, std::string name)
{
    CKeyValue key{.name = std::move(name), .data = NewData(type)};
    key.type = std::holds_alternative<std::monostate>(key.data) ? KeyType::Key : type;
    return key;
}

} // namespace prefhost
