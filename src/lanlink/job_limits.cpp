#include "lanlink/job_limits.h"

#include "platform/error.h"
#include "platform/files.h"

#include <fmt/format.h>

namespace lanlink {

DiskRoom MeasureRoom(const std::string& folder)
{
    return {platform::FreeDiskSpace(folder), platform::FreeFileEntries(folder)};
}

DiskRoom CheckReserve(const JobLimits& limits, const RoomOf& room, const std::string& folder,
                      std::uint64_t more, std::uint64_t entries)
{
    const DiskRoom free = room ? room(folder) : MeasureRoom(folder);
    if (free.bytes < limits.reserveBytes || free.bytes - limits.reserveBytes < more)
        throw platform::Error(fmt::format(
            "{} bytes more would leave less than the reserve of {} MB free on the disk of {} ({} "
            "bytes are free; ReserveMB in lanlink.ini)",
            more, limits.reserveBytes / JobLimits::Megabyte, folder, free.bytes));
    if (free.entries < limits.reserveEntries || free.entries - limits.reserveEntries < entries)
        throw platform::Error(fmt::format(
            "the disk of {} can make only {} more files, and {} are kept for the station itself",
            folder, free.entries, limits.reserveEntries));
    return free;
}

std::uint64_t ShareOfRoom(std::uint64_t free, std::uint64_t reserve, std::uint64_t held)
{
    const std::uint64_t above = free > reserve ? free - reserve : 0;
    return above / 2 + held / 2 + (above % 2 + held % 2 + 1) / 2;
}

} // namespace lanlink
