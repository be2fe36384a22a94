#include "rzm/library/document_names.h"

#include <fmt/format.h>

#include <charconv>

namespace rzm {
namespace {

/// Characters that no name of a container may hold.
constexpr std::string_view Refused = "=[\\^*/\"#@&$<>%|?:;]";
constexpr char Replacement = 'x';

std::string Cleaned(std::string_view text)
{
    std::string cleaned(text);
    for (std::size_t i = 0; i < cleaned.size(); ++i) {
        const auto byte = static_cast<unsigned char>(cleaned[i]);
        const bool leadingStop = i == 0 && byte == '.';
        if (leadingStop || byte < 0x20 || byte >= 0x80 || Refused.find(char(byte)) != Refused.npos)
            cleaned[i] = Replacement;
    }
    return cleaned;
}

} // namespace

std::string TimePart(const platform::SystemTime& time)
{
    return fmt::format("({}.{}.{}.{}.{}.{}.{}).RZM", time.year, time.month, time.day, time.hour,
                       time.minute, time.second, time.milliseconds);
}

std::optional<std::string> GenerateRZMFileName(std::string_view text,
                                               const platform::SystemTime& time, std::size_t room)
{
    const std::string name = text.empty() ? TimePart(time) : Cleaned(text) + " " + TimePart(time);
    if (name.size() + 1 > room)
        return std::nullopt;
    return name;
}

std::optional<platform::SystemTime> TimeOfName(std::string_view path)
{
    const auto open = path.rfind('(');
    if (open == path.npos)
        return std::nullopt;
    std::array<std::uint16_t, 7> numbers{};
    const char* next = path.data() + open + 1;
    const char* end = path.data() + path.size();
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        const auto [stop, error] = std::from_chars(next, end, numbers[i]);
        if (error != std::errc())
            return std::nullopt;
        next = stop;
        const char expected = i + 1 < numbers.size() ? '.' : ')';
        if (next == end || *next != expected)
            return std::nullopt;
        ++next;
    }
    platform::SystemTime time;
    time.year = numbers[0];
    time.month = numbers[1];
    time.day = numbers[2];
    time.hour = numbers[3];
    time.minute = numbers[4];
    time.second = numbers[5];
    time.milliseconds = numbers[6];
    return time;
}

void StripShortExtension(std::string& name)
{
    const auto stop = name.find_last_of(".\\");
    if (stop != name.npos && name[stop] == '.' && name.size() - stop - 1 <= 3)
        name.erase(stop);
}

} // namespace rzm
