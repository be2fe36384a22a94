// The job folders that this server opened with LOCK and holds until their last file arrives.
#pragma once

#include "jobfolders/job_folder.h"

#include <chrono>
#include <map>
#include <mutex>
#include <string>

namespace lanlink {

class LockTimers {
public:
    /// Announce cycles that a job may stay silent before it is given up.
    static constexpr int Cycles = 30;

    /// How long a cycle lasts, for the log.
    void SetCycle(std::chrono::milliseconds cycle);

    /// Takes over the lock of a job folder just made for `sender`.
    void Add(const std::string& jobFolder, jobfolders::JobFolderLock lock, std::string sender);

    /// How long a job may stay silent before it is given up, for the operator.
    [[nodiscard]] std::string Patience() const;

    /// Whether `jobFolder` is one that this server opened and still holds.
    [[nodiscard]] bool Holds(const std::string& jobFolder) const;

    /// Whether `jobFolder` is held for `sender`, the only one who may add to it, close it or drop
    /// it: job numbers are counted up, so anyone else could guess them.
    [[nodiscard]] bool HoldsFor(const std::string& jobFolder, std::string_view sender) const;

    /// Its last file is whole: the queue may print it. Throws platform::Error.
    void Release(const std::string& jobFolder);

    /// Removes the folder with all that arrived, the lock last, as its sender asked. False when
    /// something stays.
    bool Discard(const std::string& jobFolder);

    /// Removes the folder with all that arrived, as one whose sender can never name it again, and
    /// logs it with `why`. False when something stays; it is then tried again as it ages.
    bool Abandon(const std::string& jobFolder, std::string_view why);

    /// Counts every job down by one cycle, and discards those that reach 0: a job whose sender
    /// went away is printed neither now nor in part. Each is logged.
    void Age();

    /// Discards every job still open, as at the end of the program. Each is logged.
    void DiscardAll();

private:
    struct Held {
        jobfolders::JobFolderLock lock;
        std::string sender;
        int cyclesLeft = Cycles;
        bool stuckReported = false; ///< That it could not be removed.
        bool busy = false;          ///< A connection is writing into it.
    };

    static bool RemoveJobFolder(const std::string& jobFolder, Held& held);
    /// Removes a half job and logs it, with `why`. False when something stays.
    static bool DropHalfJob(const std::string& jobFolder, Held& held, std::string_view why);
    std::string PatienceText() const;

    mutable std::mutex mutex_;
    std::chrono::milliseconds cycle_{40'000};
    std::map<std::string, Held> held_;

    friend class JobWriting;
};

/// Logs a half job that was removed, or that stays locked because something holds its files.
void LogHalfJob(const std::string& jobFolder, std::string_view sender, bool removed,
                std::string_view why);

/// Marks a held job as being written into, so that ageing does not remove it meanwhile.
class JobWriting {
public:
    JobWriting(LockTimers& timers, std::string jobFolder);
    JobWriting(const JobWriting&) = delete;
    JobWriting& operator=(const JobWriting&) = delete;
    ~JobWriting();

private:
    LockTimers& timers_;
    std::string jobFolder_;
};

} // namespace lanlink
