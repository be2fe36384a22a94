#include "ledgerdb/cut_off.h"

#include "platform/error.h"
#include "platform/file.h"
#include "platform/files.h"
#include "platform/paths.h"

namespace ledgerdb {
namespace {

// The file is a status and a date.
constexpr std::size_t FileSize = 12;
constexpr std::int32_t StatusValid = 0;

platform::SystemTime LocalTime(std::int64_t seconds)
{
    return platform::ToLocal(platform::FromUnixSeconds(seconds));
}

} // namespace

CutOff::CutOff(const std::string& folder, Period period)
    : path_(platform::JoinPath(folder, "date.dat")), period_(period)
{
    platform::Guarded([&] {
        std::array<std::uint8_t, FileSize> stored{};
        if (platform::File(path_, platform::OpenMode::OpenAlways).Read(stored) < FileSize)
            return;
        platform::ByteReader reader(stored);
        if (reader.I32() == StatusValid)
            date_ = reader.F64();
    });
}

bool CutOff::Admits(std::int64_t recorded, platform::TimePoint now) const
{
    const auto number = [&](const platform::SystemTime& time) {
        return period_ == Period::Week ? WeekNumber(time) : time.month;
    };
    const platform::SystemTime then = LocalTime(recorded);
    if (recorded == 0 || number(then) >= number(platform::ToLocal(now)))
        return true;
    return date_ && date_ <= platform::ToOleDate(then);
}

void CutOff::MoveTo(std::int64_t seconds)
{
    date_ = platform::ToOleDate(seconds != 0 ? LocalTime(seconds) : platform::ToUtc({}));
    if (!date_)
        return;
    platform::Guarded([&] {
        platform::ReplaceFile(path_, platform::ByteWriter().I32(StatusValid).F64(*date_).View());
    });
}

} // namespace ledgerdb
