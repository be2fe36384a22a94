// The jobs that other stations hold open on this station: the job folders that this server made
// for a LOCK and holds, locked, until their last file is whole.
#pragma once

#include "lanlink/job_limits.h"
#include "lanlink/peer_log.h"
#include "platform/error.h"
#include "platform/text.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <span>
#include <string>
#include <vector>

namespace lanlink {

class OpenJobs {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    /// `clock` tells the time by which a job is dead; by default the steady clock.
    explicit OpenJobs(Clock clock = {});

    void SetPatience(const LockPatience& patience);
    void SetLimits(const JobLimits& limits);
    [[nodiscard]] JobLimits Limits() const;

    /// Makes the next numbered job folder in `destination` for `sender`, locked until its last
    /// file is whole, within the jobs that one sender and all together may hold open, and, where
    /// `roomOf` is given, with room for the job and its first file of `firstFile` bytes within the
    /// sender's own bounds (CheckRoom). First come, first served: what it lacks, only jobs that
    /// may give way to it can make up, its sender's own dead or forsaken ones first, then dead
    /// ones of any sender; a job that is still being sent never does. They go only as far as they
    /// must and only for a job that is opened. The lock file is not held open: the job folders
    /// held are this list. Throws platform::Error, which says why for the log; nothing is left
    /// behind then.
    [[nodiscard]] std::string Open(const std::string& destination, const std::string& sender,
                                   int lowestNumber, const RoomOf& roomOf = {},
                                   std::uint64_t firstFile = 0);

    /// Checks that `more` from `sender` fits in `folder`, whose room `roomOf` tells, as CheckRoom
    /// does, within the sender's own bounds where `asHolder`. Dead jobs give way for it as for a
    /// new job. Returns the room it fits in. Throws platform::Error, which says why for the log.
    DiskRoom CheckRoomFor(const RoomOf& roomOf, const std::string& folder,
                          const std::string& sender, const Holding& more, bool asHolder);

    /// How long a job may stay open while nothing of it arrives, for the operator.
    [[nodiscard]] std::string Patience() const;

    /// Whether `jobFolder` is one that this server opened and still holds, also one that its
    /// sender dropped while a file of it still arrives.
    [[nodiscard]] bool Holds(const std::string& jobFolder) const;

    /// Whether `jobFolder` is held open for `sender`, the only one who may add to it, close it or
    /// drop it: job numbers are counted up, so anyone else could guess them.
    [[nodiscard]] bool HoldsFor(const std::string& jobFolder, std::string_view sender) const;

    /// Its last file is whole: the queue may print it, and the line that says whose it is has been
    /// written. Throws platform::Error.
    void Release(const std::string& jobFolder);

    /// Removes the folder with all that arrived, the lock last, as its sender asked. While a file
    /// of it still arrives, the job takes nothing more, that file ends at its next piece, and the
    /// folder goes, still locked, once it has: removed beneath the file, the folder could take it
    /// unlocked. False when something stays.
    bool Discard(const std::string& jobFolder);

    /// Removes the folder with all that arrived, as one whose sender can never name it again, and
    /// logs it with `why`. False when something stays; it is then tried again as it ages.
    bool Abandon(const std::string& jobFolder, std::string_view why);

    /// Counts down by one cycle every job of which nothing is arriving, and discards those that
    /// reach 0: a job whose sender went away is printed neither now nor in part. Each is logged.
    void Age();

    /// Discards every job still open, as at the end of the program. Each is logged.
    void DiscardAll();

private:
    using Time = std::chrono::steady_clock::time_point;

    struct Held {
        std::string sender;
        int cyclesLeft = LockPatience::Cycles;
        bool stuckReported = false; ///< That it could not be removed.
        int writers = 0;            ///< Connections writing a file into it.
        bool closing = false;       ///< Its last file is on its way: it takes no other.
        bool dropped = false;       ///< By its sender: removed once nothing of it is arriving.
        std::uint64_t files = 0;    ///< Taken or on their way, with the bytes they announced.
        std::uint64_t bytes = 0;
        std::uint64_t whole = 0;    ///< Files that arrived whole.
        bool openingLogged = false; ///< The line that says it was opened, and for whom.
        /// Files that broke off after they were taken and have not come again whole since: the
        /// job is not closed without them.
        std::set<std::string, platform::LessNoCase> brokenOff;
        /// When it opened, or a file of it last began or ended to arrive.
        Time lastActive;

        /// No file of it is on its way, nor its last file waiting to be.
        [[nodiscard]] bool Still() const { return writers == 0 && !closing; }

        /// Still, and nothing of it has arrived for `deadAfter`: its sender went away. It gives
        /// way to whoever needs its room or its place.
        [[nodiscard]] bool Dead(Time now, std::chrono::milliseconds deadAfter) const
        {
            return Still() && now - lastActive >= deadAfter;
        }

        /// Still, nothing of it arrived whole, and a file of it broke off: its sender most likely
        /// lost its number with the connection, and cannot finish it. It gives way to its own
        /// sender's next job.
        [[nodiscard]] bool Forsaken() const { return Still() && whole == 0 && !brokenOff.empty(); }

        /// What it frees as it goes: its files and bytes, and the entries of those files, its
        /// folder and its lock.
        [[nodiscard]] Holding Frees() const { return {files, bytes, files + EntriesPerJob}; }
    };
    using Entry = std::map<std::string, Held>::iterator;

    /// What a request asks of the station: room in `folder` for `more`, where `roomOf` is given,
    /// beside what the files on their way to the same disk have still to send; the bounds of
    /// `sender`'s own, where `asHolder`; and, for a new job, a place among the jobs that `sender`
    /// and all may hold open. `into` is the job that a file goes into, which never gives way for
    /// it.
    struct Request {
        const std::string& sender;
        const RoomOf& roomOf;
        const std::string& folder;
        Holding more;
        bool newJob = false;
        bool asHolder = true;
        std::string_view into;
    };

    [[nodiscard]] Time Now() const { return clock_ ? clock_() : std::chrono::steady_clock::now(); }
    static bool RemoveJobFolder(const std::string& jobFolder);
    /// Removes a half job and logs it: as its sender asked where it dropped the job, else with
    /// `why`. What a stranger can repeat at will leaves nothing behind, so the lines of the jobs
    /// removed are summarised by sender; one that stays is always logged. False when something
    /// stays.
    bool DropHalfJob(const std::string& jobFolder, Held& held, std::string_view why);
    /// Its first file is whole: it holds something, and is logged with its sender, unless that
    /// sender holds or dropped many such already, which are then counted.
    void LogOpened(const std::string& jobFolder, Held& held);
    /// What the open jobs of `sender` hold, in files, bytes and entries.
    [[nodiscard]] Holding HeldBy(const std::string& sender) const;
    /// The jobs that `sender` holds open or is having made.
    [[nodiscard]] std::size_t OpenFor(const std::string& sender) const;
    /// The jobs that all senders hold open or are having made.
    [[nodiscard]] std::size_t OpenInAll() const;

    /// Takes what `request` asks for, where jobs that may give way for it, as few as it needs,
    /// make up what it lacks; returns the room it fits in. Throws platform::Error with why it is
    /// refused, and then nothing went.
    DiskRoom Admit(const Request& request);
    /// Throws platform::Error where `request` would lack anything, with the jobs of `gone` gone
    /// and the disk's room `room` with those still on it.
    void Check(const Request& request, const DiskRoom& room, std::span<const Entry> gone) const;
    /// The jobs that may give way to `request`, in the order they would, but for those in
    /// `stayed`: for a new job its sender's own dead or forsaken ones, then every sender's dead
    /// ones, dead for longest first.
    [[nodiscard]] std::vector<Entry> MayGiveWay(const Request& request,
                                                const std::set<std::string>& stayed);
    /// Removes `entry` for `taker`, which lacked `why`, and logs it with its sender and `taker`;
    /// false when something of it stays.
    bool GiveUp(Entry entry, const std::string& taker, std::string_view why);

    Clock clock_;
    mutable std::mutex mutex_;
    std::condition_variable writersDone_;
    LockPatience patience_;
    JobLimits limits_;
    std::map<std::string, Held> held_;
    /// Job folders being made, by sender: they count against the limits already.
    std::map<std::string, std::size_t> opening_;
    /// By file system (platform::FileSystemOf), the bytes that the files on their way to it
    /// announced and have still to send: their room was theirs from their request on, and is
    /// nobody else's, whichever queue on that disk another request is for.
    std::map<std::uint64_t, std::uint64_t> promised_;
    PeerLog log_;

    friend class JobWriting;
};

/// Logs a half job that was removed, or that stays locked because something holds its files.
void LogHalfJob(const std::string& jobFolder, std::string_view sender, bool removed,
                std::string_view why);

/// A job's last file whose connection ended while it waited for the job's other files: it broke
/// off before anything of it came.
class LastFileCutOff : public platform::Error {
public:
    using platform::Error::Error;
};

/// A file on its way into an open job: counted against its sender's bounds from its request on,
/// and keeping the job from ageing or being given up while it arrives.
class JobWriting {
public:
    /// `name` is the file's name in the job folder. `last` is the job's last file, which waits for
    /// the other files of the job still on their way, however slowly they come, and after which
    /// the job takes no other. The wait lasts only while its own connection lives, as
    /// `connectionEnded` tells: once that has ended, it throws LastFileCutOff, and the job stays
    /// locked as one whose last file broke off. `roomOf` tells the room of the job's disk, where
    /// dead jobs may make room for it (OpenJobs::CheckRoomFor). Throws platform::Error, saying why
    /// for the log, when the job is no longer open, is being closed, or would pass the disk's
    /// reserve or its sender's bounds, or when a file of it that broke off has not come again.
    JobWriting(OpenJobs& jobs, std::string jobFolder, std::string name, std::uint64_t announced,
               bool last, const RoomOf& roomOf, const std::function<bool()>& connectionEnded = {});
    JobWriting(const JobWriting&) = delete;
    JobWriting& operator=(const JobWriting&) = delete;
    /// A file not kept no longer counts, and a last file not kept lets the job take another. A file
    /// kept whole makes up for one of its name that broke off before.
    ~JobWriting();

    /// `total` bytes have arrived, and the job's disk has `free` room now. Within what the file
    /// announced, its room was set aside at its request. Throws platform::Error when the job is no
    /// longer open, or when bytes beyond what it announced leave the disk less than its reserve or
    /// pass the sender's bounds.
    void Received(std::uint64_t total, const DiskRoom& free);
    /// The file is whole.
    void Keep() { kept_ = true; }
    /// The file broke off after it was taken: the job is not closed until it comes again whole.
    void BrokeOff() { brokeOff_ = true; }

private:
    /// Promises its room to what has still to come of what it announced.
    void Promise(std::uint64_t left);

    OpenJobs& jobs_;
    std::string jobFolder_;
    std::string name_;
    /// The file system that holds the job, on which its room is promised.
    std::uint64_t disk_;
    std::uint64_t counted_;
    std::uint64_t promised_ = 0;
    bool last_;
    bool kept_ = false;
    bool brokeOff_ = false;
};

} // namespace lanlink
