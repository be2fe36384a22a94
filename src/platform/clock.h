// The time, and the forms in which files and interfaces hold it.
#pragma once

#include <chrono>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>

namespace platform {

/// Units of 100 ns, which reach every year that the stored forms can hold.
using TimeUnits = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
using TimePoint = std::chrono::time_point<std::chrono::system_clock, TimeUnits>;

/// A calendar time with the fields of a stored SYSTEMTIME, in their order. It knows no zone.
struct SystemTime {
    std::uint16_t year = 0;
    std::uint16_t month = 0;     ///< 1 to 12.
    std::uint16_t dayOfWeek = 0; ///< 0 is Sunday. Never read, always filled.
    std::uint16_t day = 0;
    std::uint16_t hour = 0;
    std::uint16_t minute = 0;
    std::uint16_t second = 0;
    std::uint16_t milliseconds = 0;

    bool operator==(const SystemTime&) const = default;
};

/// A stored FILETIME: units of 100 ns since the start of 1601, UTC.
struct FileTime {
    std::uint64_t ticks = 0;

    auto operator<=>(const FileTime&) const = default;
};

TimePoint Now();
SystemTime LocalNow();
SystemTime UtcNow();

/// Milliseconds since the machine started; never goes back.
std::uint64_t TickCount();

/// Whether the fields name a real moment of the years 1601 to 30827.
bool IsValid(const SystemTime& time);

SystemTime ToUtc(TimePoint time);
SystemTime ToLocal(TimePoint time);
/// None for a time that is not valid.
std::optional<TimePoint> FromUtc(const SystemTime& time);
std::optional<TimePoint> FromLocal(const SystemTime& time);

FileTime ToFileTime(TimePoint time);
/// None when the top bit is set.
std::optional<TimePoint> FromFileTime(FileTime time);

std::int64_t ToUnixSeconds(TimePoint time);
TimePoint FromUnixSeconds(std::int64_t seconds);

/// An OLE date counts days from 30 December 1899, with the time of day as its fraction, for the
/// years 100 to 9999. Both directions keep whole seconds only.
std::optional<double> ToOleDate(const SystemTime& time);
std::optional<SystemTime> FromOleDate(double date);

/// Formats with the conversions of `strftime`, with English names whatever the locale.
std::string FormatTime(const SystemTime& time, const std::string& format);

} // namespace platform
