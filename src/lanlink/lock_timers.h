// The job folders that this server opened with LOCK and holds until their last file arrives.
#pragma once

#include "jobfolders/job_folder.h"

#include <map>
#include <mutex>
#include <string>

namespace lanlink {

class LockTimers {
public:
    /// Announce cycles that a job may stay silent before it is given up.
    static constexpr int Cycles = 30;

    /// Takes over the lock of a job folder just made.
    void Add(const std::string& jobFolder, jobfolders::JobFolderLock lock);

    /// Whether `jobFolder` is one that this server opened and still holds.
    [[nodiscard]] bool Holds(const std::string& jobFolder) const;

    /// Its last file is whole: the queue may print it. Throws platform::Error.
    void Release(const std::string& jobFolder);

    /// Removes the folder with all that arrived, the lock last. False when something stays.
    bool Discard(const std::string& jobFolder);

    /// Counts every job down by one cycle, and discards those that reach 0: a job whose sender
    /// went away is printed neither now nor in part.
    void Age();

    /// Discards every job still open, as at the end of the program.
    void DiscardAll();

private:
    struct Held {
        jobfolders::JobFolderLock lock;
        int cyclesLeft = Cycles;
        bool busy = false; ///< A connection is writing into it.
    };

    static bool RemoveJobFolder(const std::string& jobFolder, Held& held);

    mutable std::mutex mutex_;
    std::map<std::string, Held> held_;

    friend class JobWriting;
};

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
