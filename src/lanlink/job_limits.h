// What the jobs that other stations send may take of this station: how many may be open at once,
// how much one sender's open jobs may hold, and how much of the disk stays free whatever arrives.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

namespace lanlink {

struct JobLimits {
    static constexpr std::uint64_t Megabyte = 1 << 20;

    /// Jobs that one sender may hold open at once, and all senders together.
    std::size_t jobsPerSender = 16;
    std::size_t jobsInAll = 64;
    /// Files and bytes that the open jobs of one sender may hold together. Below these, they
    /// hold at most half of what would be free above the reserve without them, so that another
    /// sender always finds room.
    std::uint64_t filesPerSender = 5000;
    std::uint64_t bytesPerSender = 4096 * Megabyte;
    /// What stays free on the disk that takes a file, in bytes and in files it can still make.
    std::uint64_t reserveBytes = 100 * Megabyte;
    std::uint64_t reserveEntries = 2000;
};

/// The free room of the file system that holds a folder.
struct DiskRoom {
    std::uint64_t bytes = 0;
    std::uint64_t entries = 0;
};
using RoomOf = std::function<DiskRoom(const std::string& folder)>;

/// The free room as the file system tells it.
[[nodiscard]] DiskRoom MeasureRoom(const std::string& folder);

/// Keeps the reserve free: throws platform::Error, saying why for the log, when `more` bytes and
/// `entries` new files or folders in `folder` would leave less. A file already made counts in the
/// room measured, so that one arriving asks for no entry of its own. Gives the room measured.
DiskRoom CheckReserve(const JobLimits& limits, const RoomOf& room, const std::string& folder,
                      std::uint64_t more, std::uint64_t entries = 0);

/// The most that one sender's open jobs may hold of what `free` and the reserve leave, when
/// they hold `held` now: half of what would be free above the reserve without them, rounded up.
[[nodiscard]] std::uint64_t ShareOfRoom(std::uint64_t free, std::uint64_t reserve,
                                        std::uint64_t held);

/// When all connections are taken, a connection just opened has had no time to show its pace: its
/// bytes count as if it had been open this long already.
inline constexpr std::chrono::milliseconds PaceGrace{1000};

} // namespace lanlink
