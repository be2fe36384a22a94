#include "basekit/utc_clock.h"

#include "basekit/daytime.h"
#include "platform/error.h"
#include "platform/icmp.h"
#include "platform/log.h"
#include "platform/text.h"

#include <fmt/format.h>

#include <random>

namespace basekit {
namespace {

using platform::SystemTime;
using platform::TimePoint;

constexpr std::string_view KeyPath = R"(SOFTWARE\Quorrel\Hollenby\UTC\)";
constexpr std::string_view HostValue = "TimeServer";
constexpr std::string_view PortValue = "TimeServerPort";
constexpr std::string_view NameServersValue = "NameServers";
constexpr std::string_view MeasurementValue = "UTC";
constexpr std::string_view CheckedDayValue = "CheckedDay";
constexpr std::size_t MaxHostLength = 2047;

std::string FormatMoment(const SystemTime& time)
{
    return fmt::format("{}-{}-{}-{}-{}-{}-{}", time.year, time.month, time.day, time.hour,
                       time.minute, time.second, time.milliseconds);
}

std::optional<TimePoint> ParseMoment(std::string_view text)
{
    constexpr std::size_t FieldCount = 7;
    const std::vector<std::string> fields = platform::Split(text, '-');
    if (fields.size() != FieldCount)
        return std::nullopt;
    const auto time = TimeFromFields(std::span(fields).first<FieldCount>());
    return time ? platform::FromUtc(*time) : std::nullopt;
}

std::string FormatMeasurement(const SystemTime& server, const SystemTime& local)
{
    return fmt::format("UTC = {} System = {}", FormatMoment(server), FormatMoment(local));
}

std::optional<platform::TimeUnits> CorrectionIn(std::string_view measurement)
{
    const std::vector<std::string> words = platform::Tokens(measurement, " =");
    if (words.size() < 4 || words[0] != "UTC" || words[2] != "System")
        return std::nullopt;
    const auto server = ParseMoment(words[1]);
    const auto local = ParseMoment(words[3]);
    return server && local ? std::optional(*server - *local) : std::nullopt;
}

} // namespace

UtcClock::UtcClock(std::chrono::milliseconds networkLimit)
    : networkLimit_(networkLimit), key_(platform::RegistryRoot::LocalMachine, KeyPath)
{
    platform::Guarded([&] {
        LoadCorrection();
        // Without a stored measurement, the first call measures whatever the day.
        if (correction_)
            checkedDay_ = key_.ReadDword(CheckedDayValue);
    });
}

UtcClock::Reading UtcClock::Read(bool force)
{
    const std::scoped_lock lock(mutex_);
    if (const std::uint32_t today = platform::UtcNow().day; checkedDay_ != today) {
        checkedDay_ = today;
        Store(CheckedDayValue, today);
        force = true;
    }
    if (force) {
        platform::Guarded([&] { Measure(); });
        if (!correction_) // Another process may have measured since this one started.
            platform::Guarded([&] { LoadCorrection(); });
    }
    return {platform::Now() + correction_.value_or(platform::TimeUnits{}), correction_.has_value()};
}

bool UtcClock::SetServerHost(const std::string& host)
{
    if (host.size() > MaxHostLength)
        return false;
    const std::scoped_lock lock(mutex_);
    host_ = host;
    Store(HostValue, host);
    return true;
}

bool UtcClock::SetServerPort(std::uint16_t port)
{
    const std::scoped_lock lock(mutex_);
    port_ = port;
    return Store(PortValue, std::uint32_t{port});
}

void UtcClock::LoadCorrection()
{
    correction_ = CorrectionIn(key_.ReadString(MeasurementValue).value_or(""));
}

/// A setting that is missing is written, so that an administrator finds its name.
template <class T>
T UtcClock::Setting(std::string_view name, const T& initial) const
{
    if (const auto value = key_.Read(name); value && std::holds_alternative<T>(*value))
        return std::get<T>(*value);
    Store(name, initial);
    return initial;
}

void UtcClock::Measure()
{
    const std::string host = host_ ? *host_ : Setting(HostValue, std::string());
    const auto port =
        port_ ? *port_ : static_cast<std::uint16_t>(Setting<std::uint32_t>(PortValue, DaytimePort));
    if (host.empty() || !InternetAnswers())
        return;

    std::optional<SystemTime> server =
        ParseDaytimeReply(AskDaytimeServer(host, port, networkLimit_));
    if (!server) {
        platform::LogWarning(fmt::format("The time server {} gave no usable time.", host));
        return;
    }
    // The server tells whole seconds, so the correction is whole seconds too.
    const SystemTime local = platform::UtcNow();
    server->milliseconds = local.milliseconds;
    correction_ = platform::FromUtc(*server).value() - platform::FromUtc(local).value();
    Store(MeasurementValue, FormatMeasurement(*server, local));
}

bool UtcClock::InternetAnswers() const
{
    const auto servers = platform::Tokens(Setting(NameServersValue, std::string()), ", ");
    if (servers.empty())
        return true;
    const std::string& chosen = servers[std::random_device()() % servers.size()];
    return platform::Echo(chosen, networkLimit_).roundTrip.has_value();
}

bool UtcClock::Store(std::string_view name, platform::RegistryValue value) const
{
    return platform::Guarded(false, [&] {
        if (key_.Read(name) != value)
            key_.Write(name, std::move(value));
        return true;
    });
}

} // namespace basekit
