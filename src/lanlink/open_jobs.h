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
#include <string>
#include <vector>

namespace lanlink {

class OpenJobs {
public:
    void SetPatience(const LockPatience& patience);
    void SetLimits(const JobLimits& limits);
    [[nodiscard]] JobLimits Limits() const;

    /// Makes the next numbered job folder in `destination` for `sender`, locked until its last
    /// file is whole, unless the sender holds as many jobs open as one may. Where the sender holds
    /// a job of which nothing arrived whole and whose file broke off, that one gives way first, so
    /// that broken sends never shut their sender out. When all senders together hold as many as
    /// the station takes, a sender that holds fewer than the one that holds the most makes room:
    /// the job of that one in which nothing has arrived for longest is given up, as one whose
    /// sender went away is; a job with a file on its way never is. Where `roomOf` is given, the job
    /// and its first file of `firstFile` bytes must fit, as CheckRoomFor says, once the sender may
    /// have a job more: what gives way for them goes only for a job that is opened. The lock file
    /// is not held open: the job folders held are this list. Throws platform::Error, which says
    /// why for the log; nothing is left behind then.
    [[nodiscard]] std::string Open(const std::string& destination, const std::string& sender,
                                   int lowestNumber, const RoomOf& roomOf = {},
                                   std::uint64_t firstFile = 0);

    /// Checks that `more` from `sender` fits in `folder`, whose room `roomOf` tells, as CheckRoom
    /// does, with the sender's own holding where `asHolder`. Where the disk lacks room for it in
    /// bytes or entries, the sender that holds the most of those makes room, when it holds more
    /// than `sender`: its idlest jobs go one after another, as for a job slot, until `more` fits
    /// or none can go; a job with a file on its way never does. Returns the room it fits in.
    /// Throws platform::Error, which says why for the log.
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
        std::chrono::steady_clock::time_point lastActive = std::chrono::steady_clock::now();

        /// Nothing of it arrived whole, and a file of it broke off: its sender most likely lost
        /// its number with the connection, and cannot finish it.
        /// No file of it is on its way, and it is not closing: it may give way to another sender.
        [[nodiscard]] bool Idle() const { return writers == 0 && !closing; }

        [[nodiscard]] bool Forsaken() const
        {
            return writers == 0 && whole == 0 && !brokenOff.empty();
        }
    };
    using Entry = std::map<std::string, Held>::iterator;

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
    Holding HeldBy(const std::string& sender) const;
    /// The jobs that each sender holds open or is having made.
    std::map<std::string, std::size_t> OpenBySender() const;
    std::size_t OpenFor(const std::string& sender) const;
    std::size_t OpenInAll() const;
    /// Gives up the first of `candidates`, idlest first, that can be removed, with `why`; false
    /// when none could go.
    bool GiveUpIdlest(std::vector<Entry> candidates, std::string_view why);
    /// Gives up a forsaken job of `sender`'s own, for its next one; false when it holds none.
    bool GiveUpForsakenOf(const std::string& sender);
    /// The idle jobs of the senders that hold the most by `holds`, idlest first, but for those in
    /// `gone`; none when `sender` holds as much.
    std::vector<Entry> IdleOfMost(const std::string& sender,
                                  const std::map<std::string, std::uint64_t>& holds,
                                  const std::set<std::string>& gone = {});
    /// Gives up, for `sender`, the idlest job of the sender that holds the most by `holds`, when
    /// that one holds more than `sender`; false when no job could go. `why` says what `sender`
    /// lacked, and `unit` what `holds` counts.
    bool GiveUpIdlestFor(const std::string& sender, std::map<std::string, std::uint64_t> holds,
                         std::string_view why, std::string_view unit);
    /// CheckRoomFor, under the lock.
    DiskRoom RoomFor(const RoomOf& roomOf, const std::string& folder, const std::string& sender,
                     const Holding& more, bool asHolder);

    mutable std::mutex mutex_;
    std::condition_variable writersDone_;
    LockPatience patience_;
    JobLimits limits_;
    std::map<std::string, Held> held_;
    /// Job folders being made, by sender: they count against the limits already.
    std::map<std::string, std::size_t> opening_;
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

/// A file on its way into an open job: counted against its sender's share from its request on,
/// and keeping the job from ageing or being given up while it arrives.
class JobWriting {
public:
    /// `name` is the file's name in the job folder. `last` is the job's last file, which waits for
    /// the other files of the job still on their way, however slowly they come, and after which
    /// the job takes no other. The wait lasts only while its own connection lives, as
    /// `connectionEnded` tells: once that has ended, it throws LastFileCutOff, and the job stays
    /// locked as one whose last file broke off. `roomOf` tells the room of the job's disk, where
    /// other senders' idle jobs may make room for it (OpenJobs::CheckRoomFor). Throws
    /// platform::Error, saying why for the log, when the job is no longer open, is being closed,
    /// or would pass its sender's share, or when a file of it that broke off has not come again.
    JobWriting(OpenJobs& jobs, std::string jobFolder, std::string name, std::uint64_t announced,
               bool last, const RoomOf& roomOf, const std::function<bool()>& connectionEnded = {});
    JobWriting(const JobWriting&) = delete;
    JobWriting& operator=(const JobWriting&) = delete;
    /// A file not kept no longer counts, and a last file not kept lets the job take another. A file
    /// kept whole makes up for one of its name that broke off before.
    ~JobWriting();

    /// `total` bytes have arrived, and the job's disk has `free` room now. Throws platform::Error
    /// when they leave the disk less than its reserve, when more than announced would pass the
    /// sender's share, or when the job is no longer open.
    void Received(std::uint64_t total, const DiskRoom& free);
    /// The file is whole.
    void Keep() { kept_ = true; }
    /// The file broke off after it was taken: the job is not closed until it comes again whole.
    void BrokeOff() { brokeOff_ = true; }

private:
    OpenJobs& jobs_;
    std::string jobFolder_;
    std::string name_;
    std::uint64_t counted_;
    bool last_;
    bool kept_ = false;
    bool brokeOff_ = false;
};

} // namespace lanlink
