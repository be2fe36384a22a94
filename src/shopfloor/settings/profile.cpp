#include "shopfloor/settings/profile.h"

#include "platform/text.h"
#include "records/units.h"

#include <fmt/format.h>

namespace shopfloor {

namespace {

constexpr double LongestLengthInInches = 200;
constexpr int MissingInteger = -999;

std::string_view YesNo(bool flag)
{
    return flag ? "Yes" : "No";
}

bool OpensWith(std::string_view text, char letter)
{
    return platform::ToUpper(text.substr(0, 2)).find(letter) != std::string::npos;
}

} // namespace

std::optional<double> ParseLeadingNumber(std::string_view text)
{
    std::string_view digits = platform::TrimLeft(text);
    if (digits.starts_with('+') || digits.starts_with('-'))
        digits.remove_prefix(1);
    if (digits.starts_with('.'))
        digits.remove_prefix(1);
    if (digits.empty() || !platform::IsDigit(digits.front()))
        return std::nullopt;
    return platform::LeadingReal(text);
}

std::optional<double> ParseLengthToInches(std::string_view text)
{
    const auto number = ParseLeadingNumber(text);
    return number > LongestLengthInInches ? *number / records::MillimetresPerInch : number;
}

std::string FormatLength(double inches)
{
    const bool metric = inches > LongestLengthInInches;
    return fmt::format("{:.3f}", metric ? inches * records::MillimetresPerInch : inches);
}

bool ReadProfileYesNo(const platform::IniFile& ini, std::string_view section,
                      std::string_view entry, bool fallback)
{
    const std::string text = ini.GetString(section, entry);
    return OpensWith(text, 'Y') || (!OpensWith(text, 'N') && fallback);
}

void WriteProfileYesNo(platform::IniFile& ini, std::string_view section, std::string_view entry,
                       bool flag)
{
    ini.SetString(section, entry, YesNo(flag));
}

TicketSection::TicketSection(platform::IniFile& ticket, std::string section, bool keepCurrent)
    : ticket_(ticket), section_(std::move(section)), keepCurrent_(keepCurrent)
{}

std::optional<std::string> TicketSection::TextOrInit(std::string_view entry,
                                                     std::string_view fallback,
                                                     std::string_view current)
{
    if (std::string text = ticket_.GetString(section_, entry); !text.empty())
        return text;
    ticket_.SetString(section_, entry, keepCurrent_ ? current : fallback);
    return keepCurrent_ ? std::nullopt : std::optional<std::string>(fallback);
}

void TicketSection::ReadProfileStringOrInit(std::string_view entry, std::string_view fallback,
                                            std::string& value, std::size_t size)
{
    if (const auto text = TextOrInit(entry, fallback, value))
        value = platform::CutUtf8(*text, size - 1);
}

void TicketSection::ReadProfileIntOrInit(std::string_view entry, int fallback, int& value)
{
    const int stored = ticket_.GetInt(section_, entry, MissingInteger);
    if (stored != MissingInteger) {
        value = stored;
        return;
    }
    ticket_.SetInt(section_, entry, fallback);
    if (!keepCurrent_)
        value = fallback;
}

void TicketSection::ReadProfileYesNoOrInit(std::string_view entry, bool fallback, bool& flag)
{
    if (const auto text = TextOrInit(entry, YesNo(fallback), YesNo(flag)))
        flag = !OpensWith(*text, 'N') && (OpensWith(*text, 'Y') || flag);
}

void TicketSection::ReadProfileLengthOrInit(std::string_view entry, double fallback, double& inches)
{
    if (const auto text = TextOrInit(entry, fmt::format("{:.1f}", fallback), FormatLength(inches)))
        inches = ParseLengthToInches(*text).value_or(inches);
}

void TicketSection::ReadProfileRealOrInit(std::string_view entry, double fallback, double& value)
{
    if (const auto text =
            TextOrInit(entry, fmt::format("{:.1f}", fallback), fmt::format("{:.3f}", value)))
        value = ParseLeadingNumber(*text).value_or(value);
}

} // namespace shopfloor
