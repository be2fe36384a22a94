// The bounds of what other stations may take of this station: how many jobs may be open at once,
// how much one sender's open jobs may hold, how much of the disk stays free whatever arrives, how
// many connections are served, and how long the link waits for them.
#pragma once

#include "platform/error.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace lanlink {

struct JobLimits {
    static constexpr std::uint64_t Megabyte = 1 << 20;

    /// Jobs that one sender may hold open at once, and all senders together.
    std::size_t jobsPerSender = 16;
    std::size_t jobsInAll = 64;
    /// Files and bytes that the open jobs of one sender may hold together. Below these, they
    /// hold at most their share of what would be free above the reserve without them, so that
    /// another sender always finds room.
    std::uint64_t filesPerSender = 5000;
    std::uint64_t bytesPerSender = 4096 * Megabyte;
    /// What stays free on the disk that takes a file, in bytes and in files it can still make.
    std::uint64_t reserveBytes = 100 * Megabyte;
    std::uint64_t reserveEntries = 2000;
};

/// One sender's open jobs hold at most this part of the room above the reserve: a half, so that
/// one other sender always finds as much.
inline constexpr std::uint64_t SenderShare = 2;

/// What an open job takes of its disk's file entries before its first file: its folder and its
/// lock file.
inline constexpr std::uint64_t EntriesPerJob = 2;

/// The remote sites list, an ini file of a few kilobytes, is taken up to this size.
inline constexpr std::uint64_t LargestSitesList = 4 * JobLimits::Megabyte;

/// A station of the table that has not been heard for this many announce periods is stale.
inline constexpr int StalePeriods = 3;

/// How long a job stays open while nothing of it arrives: this many announce cycles, at each of
/// which the open jobs are counted down. A file on its way, and each file that begins or ends,
/// gives the job its whole patience again.
struct LockPatience {
    static constexpr int Cycles = 30;
    /// The link's announce cycle (AnnounceSettings::Cycle); by default that of the usual period.
    std::chrono::milliseconds cycle{40'000};

    /// The whole patience, for the log: "20 minutes".
    [[nodiscard]] std::string Text() const;
};

/// The free room of the file system that holds a folder.
struct DiskRoom {
    std::uint64_t bytes = 0;
    std::uint64_t entries = 0;
};
using RoomOf = std::function<DiskRoom(const std::string& folder)>;

/// The free room as the file system tells it.
[[nodiscard]] DiskRoom MeasureRoom(const std::string& folder);

/// What the open jobs of one sender hold, or what a file or job asks for: files, bytes, and file
/// entries of the disk (a job's folder and lock count too).
struct Holding {
    std::uint64_t files = 0;
    std::uint64_t bytes = 0;
    std::uint64_t entries = 0;

    /// A file that announced `bytes`.
    static Holding File(std::uint64_t bytes) { return {1, bytes, 1}; }
    /// A new job with its first file.
    static Holding NewJob(std::uint64_t bytes) { return {1, bytes, EntriesPerJob + 1}; }
};

/// Whose room is checked: the sender whose open jobs hold `held`, or nobody's for a file that
/// belongs to no job.
struct Holder {
    std::string_view sender;
    Holding held;
};

/// A refusal for want of room on the disk, in bytes or in file entries, which the open jobs of
/// other senders may hold, rather than for one of the sender's own bounds.
class NoRoom : public platform::Error {
public:
    enum class Of { Bytes, Entries };
    NoRoom(Of lacking, const std::string& why) : platform::Error(why), of(lacking) {}
    Of of;
};

/// Keeps the disk's reserve free, and a sender within its bounds and its share: throws
/// platform::Error, saying why for the log, when `more` in `folder`, which is not on the disk yet,
/// would leave less than the reserve of `free`, or, with a `holder`, would pass the files or bytes
/// that one sender's open jobs may hold, or their share of what would be free above the reserve
/// without them. What has arrived counts in `free` and `held`, and not in `more`. The reserve and
/// the share throw NoRoom; the files and bytes that one sender may hold are its own bound.
void CheckRoom(const JobLimits& limits, const DiskRoom& free, const std::string& folder,
               const Holding& more, const Holder* holder = nullptr);

/// The connections that the job transfer server serves at once, in all and from one peer address.
/// They bound what senders that trickle can hold: a file kept on its way by a byte now and then
/// holds its connection, and when all are taken, a newcomer closes the one slowest of late.
inline constexpr std::size_t MostTransferConnections = 32;
inline constexpr std::size_t MostTransferConnectionsPerPeer = 8;

/// When all connections are taken, a connection's pace is what it received over about the last
/// PaceSpan: a burst that has trickled since counts as the trickle, and a steady sender as its
/// pace. Its received bytes are noted every PaceSampleEvery, so the span is PaceSpan to PaceSpan
/// plus PaceSampleEvery long.
inline constexpr std::chrono::milliseconds PaceSpan{2000};
inline constexpr std::chrono::milliseconds PaceSampleEvery{1000};

/// When all connections are taken, a connection just opened has had no time to show its pace: its
/// bytes count as if it had been open this long already.
inline constexpr std::chrono::milliseconds PaceGrace{1000};

} // namespace lanlink
