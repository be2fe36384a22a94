#include "lanlink/job_limits.h"

#include "platform/error.h"
#include "platform/files.h"

#include <fmt/format.h>

namespace lanlink {
namespace {

/// Whether `held` and `more` together pass `most`, without overflowing.
bool Passes(std::uint64_t held, std::uint64_t more, std::uint64_t most)
{
    return held > most || more > most - held;
}

} // namespace

std::string LockPatience::Text() const
{
    const auto whole = cycle * Cycles;
    const auto minutes = std::chrono::duration_cast<std::chrono::minutes>(whole).count();
    return minutes > 1
               ? fmt::format("{} minutes", minutes)
               : fmt::format("{} seconds",
                             std::chrono::duration_cast<std::chrono::seconds>(whole).count());
}

DiskRoom MeasureRoom(const std::string& folder)
{
    return {platform::FreeDiskSpace(folder), platform::FreeFileEntries(folder)};
}

void CheckRoom(const JobLimits& limits, const DiskRoom& free, const std::string& folder,
               const Holding& more, const Holder* holder)
{
    if (free.bytes < limits.reserveBytes || free.bytes - limits.reserveBytes < more.bytes)
        throw platform::Error(
            fmt::format("{} bytes more would leave less than the reserve of {} MB free on "
                        "the disk of {} ({} "
                        "bytes are free; ReserveMB in lanlink.ini)",
                        more.bytes, limits.reserveBytes / JobLimits::Megabyte, folder, free.bytes));
    if (free.entries < limits.reserveEntries || free.entries - limits.reserveEntries < more.entries)
        throw platform::Error(fmt::format("the disk of {} can make only {} more files, "
                                          "and {} are kept for the station itself",
                                          folder, free.entries, limits.reserveEntries));
    if (!holder)
        return;
    const auto& [sender, held] = *holder;
    if (Passes(held.files, more.files, limits.filesPerSender))
        throw platform::Error(fmt::format("the open jobs of {} hold {} files already, as many as "
                                          "one sender's may (MaxJobFiles in lanlink.ini)",
                                          sender, held.files));
    if (Passes(held.bytes, more.bytes, limits.bytesPerSender))
        throw platform::Error(fmt::format("{} bytes more would pass the {} MB that the open jobs "
                                          "of {} may hold (MaxJobMB in lanlink.ini)",
                                          more.bytes, limits.bytesPerSender / JobLimits::Megabyte,
                                          sender));
}

} // namespace lanlink
