// The numbered job folders of a queue, which several programs and stations may make at once.
#pragma once

#include "platform/file.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace jobfolders {

/// In the queue folder: the last number issued, as eight digits and CR LF.
inline constexpr std::string_view CounterFileName = "LATEST.NUM";
/// In a job folder while it is being filled. Readers leave such a folder alone.
inline constexpr std::string_view LockFileName = "lock.lck";

/// The `Error::Code` of a failed `CreateNumberedJobFolder`.
enum NumberedFolderFailure { FolderNotCreated = 1, CounterNotOpened = 2 };

/// 42 gives "00000042".
[[nodiscard]] std::string JobFolderName(int number);

/// Makes the next free numbered folder inside `queueFolder`, stores its number in the counter and
/// gives its path. A lost or damaged counter starts again at `lowest`, and so does one that has run
/// out of digits. Throws platform::Error.
[[nodiscard]] std::string CreateNumberedJobFolder(const std::string& queueFolder, int lowest = 1);

[[nodiscard]] bool IsLocked(const std::string& jobFolder);

/// The lock file of a job folder, made and held for as long as this lives, so that another program
/// can tell it from one that its maker left behind. Dropping the object leaves the file.
class JobFolderLock {
public:
    /// Throws platform::Error, also when the folder has a lock file already.
    explicit JobFolderLock(const std::string& jobFolder);

    const std::string& Path() const { return path_; }

    /// Removes the lock file durably: from then on a queue may print the folder. Throws
    /// platform::Error.
    void Release();

private:
    std::string path_;
    std::optional<platform::FileLock> lock_;
};

/// Makes the lock file of a job folder without holding it open, for a maker that keeps the list of
/// its own locked folders itself and so needs no descriptor for each. Throws platform::Error, also
/// when the folder has a lock file already.
void PlaceLockFile(const std::string& jobFolder);

/// Removes the lock file durably: from then on a queue may print the folder. Throws
/// platform::Error.
void RemoveLockFile(const std::string& jobFolder);

/// Told of each stale job folder: whether it was removed, or stays locked.
using StaleFolderReport = std::function<void(const std::string& jobFolder, bool removed)>;

/// Whether this process is filling the job folder, under a lock file that it does not hold open.
using FolderInUse = std::function<bool(const std::string& jobFolder)>;

/// Removes the job folders of `queueFolder` whose lock nobody holds any longer, and that are not
/// `inUse`, with all they hold, and gives their number. Such a folder's maker went away before it
/// was whole: it is half a job, which no queue may print.
int DiscardStaleJobFolders(const std::string& queueFolder, const StaleFolderReport& report = {},
                           const FolderInUse& inUse = {});

/// A new numbered folder that no queue takes before it is whole. Unless it is committed, it is
/// removed again with all that it holds.
class NewJobFolder {
public:
    /// Throws platform::Error.
    explicit NewJobFolder(const std::string& queueFolder);
    NewJobFolder(const NewJobFolder&) = delete;
    NewJobFolder& operator=(const NewJobFolder&) = delete;
    ~NewJobFolder();

    const std::string& Path() const { return path_; }

    /// Takes the lock away, durably. Throws platform::Error.
    void Commit();

private:
    void Discard();

    std::string path_;
    std::optional<JobFolderLock> lock_;
    bool committed_ = false;
};

} // namespace jobfolders
