#include "platform/clock.h"

#include <array>
#include <clocale>
#include <cmath>
#include <ctime>

namespace platform {
namespace {

using namespace std::chrono;

constexpr sys_days FileTimeEpoch = 1601y / January / 1;
constexpr sys_days OleEpoch = 1899y / December / 30;
constexpr sys_days FirstOleDay = 100y / January / 1;
constexpr sys_days LastOleDay = 9999y / December / 31;
constexpr int FirstYear = 1601;
constexpr int LastYear = 30827;
constexpr int TmBaseYear = 1900;

using RealDays = duration<double, days::period>;

constexpr std::uint16_t Field(long long value)
{
    return static_cast<std::uint16_t>(value);
}

year_month_day DateOf(const SystemTime& time)
{
    return year(time.year) / time.month / time.day;
}

seconds TimeOfDay(const SystemTime& time)
{
    return hours(time.hour) + minutes(time.minute) + seconds(time.second);
}

// The calendar types keep only one byte of a month or day, so ranges are tested first.
bool IsRealMoment(const SystemTime& time)
{
    return time.year <= LastYear && time.month <= 12 && time.day <= 31 && DateOf(time).ok() &&
           time.hour < 24 && time.minute < 60 && time.second < 60 && time.milliseconds < 1000;
}

std::tm ToTm(const SystemTime& time)
{
    std::tm fields{};
    fields.tm_year = time.year - TmBaseYear;
    fields.tm_mon = time.month - 1;
    fields.tm_mday = time.day;
    fields.tm_hour = time.hour;
    fields.tm_min = time.minute;
    fields.tm_sec = time.second;
    fields.tm_isdst = -1;
    if (IsRealMoment(time)) {
        const sys_days date = DateOf(time);
        fields.tm_wday = static_cast<int>(weekday(date).c_encoding());
        fields.tm_yday = static_cast<int>((date - sys_days(year(time.year) / January / 1)).count());
    }
    return fields;
}

} // namespace

TimePoint Now()
{
    return floor<TimeUnits>(system_clock::now());
}

SystemTime LocalNow()
{
    return ToLocal(Now());
}

SystemTime UtcNow()
{
    return ToUtc(Now());
}

std::uint64_t TickCount()
{
    return static_cast<std::uint64_t>(
        floor<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

bool IsValid(const SystemTime& time)
{
    return time.year >= FirstYear && IsRealMoment(time);
}

SystemTime ToUtc(TimePoint time)
{
    const sys_days midnight = floor<days>(time);
    const year_month_day date(midnight);
    const hh_mm_ss clock(floor<milliseconds>(time - midnight));
    return {Field(static_cast<int>(date.year())),  Field(static_cast<unsigned>(date.month())),
            Field(weekday(midnight).c_encoding()), Field(static_cast<unsigned>(date.day())),
            Field(clock.hours().count()),          Field(clock.minutes().count()),
            Field(clock.seconds().count()),        Field(clock.subseconds().count())};
}

SystemTime ToLocal(TimePoint time)
{
    const std::time_t whole = ToUnixSeconds(time);
    std::tm local{};
    ::tzset();
    ::localtime_r(&whole, &local);
    return ToUtc(time + seconds(local.tm_gmtoff));
}

std::optional<TimePoint> FromUtc(const SystemTime& time)
{
    if (!IsValid(time))
        return std::nullopt;
    return sys_days(DateOf(time)) + TimeOfDay(time) + milliseconds(time.milliseconds);
}

std::optional<TimePoint> FromLocal(const SystemTime& time)
{
    if (!IsValid(time))
        return std::nullopt;
    std::tm fields = ToTm(time);
    return FromUnixSeconds(std::mktime(&fields)) + milliseconds(time.milliseconds);
}

FileTime ToFileTime(TimePoint time)
{
    return {time < FileTimeEpoch ? 0 : static_cast<std::uint64_t>((time - FileTimeEpoch).count())};
}

std::optional<TimePoint> FromFileTime(FileTime time)
{
    const auto ticks = static_cast<std::int64_t>(time.ticks);
    if (ticks < 0)
        return std::nullopt;
    return FileTimeEpoch + TimeUnits(ticks);
}

std::int64_t ToUnixSeconds(TimePoint time)
{
    return floor<seconds>(time.time_since_epoch()).count();
}

TimePoint FromUnixSeconds(std::int64_t count)
{
    return TimePoint(seconds(count));
}

// Before the epoch the days count back but the fraction still counts forward: -1.25 is 06:00.
std::optional<double> ToOleDate(const SystemTime& time)
{
    if (!IsRealMoment(time))
        return std::nullopt;
    const sys_days date = DateOf(time);
    if (date < FirstOleDay || date > LastOleDay)
        return std::nullopt;
    const double whole = RealDays(date - OleEpoch).count();
    const double fraction = RealDays(TimeOfDay(time)).count();
    return whole < 0 ? whole - fraction : whole + fraction;
}

std::optional<SystemTime> FromOleDate(double date)
{
    double whole = 0;
    const RealDays fraction(std::abs(std::modf(date, &whole)));
    if (!std::isfinite(date) || RealDays(whole) < FirstOleDay - OleEpoch ||
        RealDays(whole) > LastOleDay - OleEpoch)
        return std::nullopt;
    return ToUtc(OleEpoch + days(static_cast<int>(whole)) + round<seconds>(fraction));
}

std::string FormatTime(const SystemTime& time, const std::string& format)
{
    static const locale_t english = ::newlocale(LC_ALL_MASK, "C", nullptr);
    const std::tm fields = ToTm(time);
    std::array<char, 512> text{};
    return {text.data(), ::strftime_l(text.data(), text.size(), format.c_str(), &fields, english)};
}

} // namespace platform
