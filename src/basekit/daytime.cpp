#include "basekit/daytime.h"

#include "platform/tcp.h"
#include "platform/text.h"

#include <algorithm>
#include <array>
#include <utility>

namespace basekit {
namespace {

constexpr std::size_t MaxReplySize = 1024;
constexpr std::size_t DateWord = 1;
constexpr std::size_t TimeWord = 2;
constexpr std::size_t HealthWord = 5;
constexpr int Century = 2000;

std::vector<std::string> Words(std::string_view reply)
{
    std::string text(reply);
    std::ranges::replace_if(
        text, [](unsigned char c) { return c < ' ' || c >= 0x7F; }, ' ');
    return platform::Tokens(text, " ");
}

} // namespace

std::optional<platform::SystemTime> TimeFromFields(std::span<const std::string, 7> fields)
{
    using platform::SystemTime;
    constexpr std::array Order = {
        &SystemTime::year,   &SystemTime::month,  &SystemTime::day,         &SystemTime::hour,
        &SystemTime::minute, &SystemTime::second, &SystemTime::milliseconds};
    SystemTime time;
    for (std::size_t i = 0; i < Order.size(); ++i) {
        const auto number = platform::ParseInteger(fields[i]);
        if (!number || !std::in_range<std::uint16_t>(*number))
            return std::nullopt;
        time.*Order[i] = static_cast<std::uint16_t>(*number);
    }
    return time;
}

std::optional<platform::SystemTime> ParseDaytimeReply(std::string_view reply)
{
    const std::vector<std::string> words = Words(reply);
    if (words.size() <= HealthWord || words[HealthWord].starts_with('2') ||
        words[HealthWord].starts_with('3'))
        return std::nullopt;

    const auto date = platform::Split(words[DateWord], '-');
    const auto clock = platform::Split(words[TimeWord], ':');
    if (date.size() < 3 || clock.size() < 3)
        return std::nullopt;
    // A fraction or a zone letter may follow the seconds.
    const std::string seconds = clock[2].substr(0, clock[2].find_first_not_of("0123456789"));
    auto time = TimeFromFields(
        std::array<std::string, 7>{date[0], date[1], date[2], clock[0], clock[1], seconds, "0"});
    if (time && time->year < Century)
        time->year += Century;
    return time && platform::IsValid(*time) ? time : std::nullopt;
}

std::string AskDaytimeServer(const std::string& host, std::uint16_t port,
                             std::chrono::milliseconds limit)
{
    std::array<std::uint8_t, MaxReplySize> reply{};
    const std::size_t size = platform::TcpSocket::Connect(host, port, limit).Receive(reply);
    return std::string(platform::AsText(std::span(reply).first(size)));
}

} // namespace basekit
