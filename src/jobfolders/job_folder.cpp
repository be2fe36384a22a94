#include "jobfolders/job_folder.h"

#include "platform/error.h"
#include "platform/file.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "uistrings/output.h"

#include <algorithm>
#include <array>

namespace jobfolders {
namespace {

constexpr std::size_t Digits = 8;
constexpr int HighestNumber = 99'999'999;
constexpr std::chrono::seconds CounterPatience{6};

/// The counter file, locked for as long as this lives.
class Counter {
public:
    explicit Counter(const std::string& path)
    try : lock_(platform::FileLock::TryAcquire(path, CounterPatience)) {
        if (!lock_)
            throw platform::SystemError("lock", path, EBUSY);
        file_ = platform::File(path, platform::OpenMode::Update);
    } catch (const platform::Error&) {
        throw platform::Error(msg::CannotOpenFolderCounter(path), CounterNotOpened);
    }

    int Last() const
    {
        std::array<std::uint8_t, Digits> bytes{};
        const auto text = platform::AsText({bytes.data(), file_.ReadAt(0, bytes)});
        const bool valid = text.size() == Digits && std::ranges::all_of(text, platform::IsDigit);
        return valid ? platform::LeadingInteger(text) : 0;
    }

    /// In place, because a file that replaced this one would not be locked.
    void Store(int number)
    {
        file_.Write(JobFolderName(number) + "\r\n");
        file_.Resize(file_.Position());
        file_.Sync();
    }

private:
    std::optional<platform::FileLock> lock_;
    platform::File file_;
};

std::string LockOf(const std::string& jobFolder)
{
    return platform::JoinPath(jobFolder, LockFileName);
}

} // namespace

std::string JobFolderName(int number)
{
    return fmt::format("{:0{}}", number, Digits);
}

std::string CreateNumberedJobFolder(const std::string& queueFolder, int lowest)
{
    Counter counter(platform::JoinPath(queueFolder, CounterFileName));
    std::string path = queueFolder;
    bool created = false;
    try {
        int number = counter.Last();
        while (!created) {
            number = number < lowest || number >= HighestNumber ? lowest : number + 1;
            path = platform::JoinPath(queueFolder, JobFolderName(number));
            created = platform::CreateNewFolder(path);
        }
        counter.Store(number);
        return path;
    } catch (const platform::Error&) {
        if (created)
            platform::RemoveEmptyFolder(path);
        throw platform::Error(msg::CannotCreateNumberedFolder(path), FolderNotCreated);
    }
}

bool IsLocked(const std::string& jobFolder)
{
    return platform::FileExists(LockOf(jobFolder));
}

JobFolderLock::JobFolderLock(const std::string& jobFolder)
    // Held before it has its name: nobody that discards stale folders takes this one for stale.
    : path_(LockOf(jobFolder)), lock_(platform::FileLock::CreateLocked(path_))
{}

void JobFolderLock::Release()
{
    RemoveLockFile(platform::FolderOf(path_));
    lock_.reset();
}

void PlaceLockFile(const std::string& jobFolder)
{
    platform::File(LockOf(jobFolder), platform::OpenMode::CreateNew);
    platform::SyncFolder(jobFolder);
}

void RemoveLockFile(const std::string& jobFolder)
{
    const std::string lock = LockOf(jobFolder);
    if (!platform::RemoveFile(lock) && platform::FileExists(lock))
        throw platform::Error(fmt::format("{} cannot be removed.", lock));
    platform::SyncFolder(jobFolder);
}

int DiscardStaleJobFolders(const std::string& queueFolder, const StaleFolderReport& report,
                           const FolderInUse& inUse)
{
    int discarded = 0;
    for (const platform::FileInfo& entry : platform::ListFolder(queueFolder)) {
        const std::string lock = LockOf(entry.path);
        if (!entry.isFolder || !platform::FileExists(lock))
            continue;
        // Not the lock of a job just finished, which its maker removes before letting go of it.
        const auto unheld = platform::FileLock::TryAcquireExisting(lock);
        if (!unheld || (inUse && inUse(entry.path)))
            continue;
        // The lock goes last: until then no queue takes what is left.
        bool emptied = true;
        for (const platform::FileInfo& file : platform::ListFolder(entry.path)) {
            if (file.name != LockFileName)
                emptied &= platform::RemoveTree(file.path);
        }
        const bool removed =
            emptied && platform::RemoveFile(lock) && platform::RemoveEmptyFolder(entry.path);
        if (removed)
            ++discarded;
        if (report)
            report(entry.path, removed);
    }
    return discarded;
}

NewJobFolder::NewJobFolder(const std::string& queueFolder)
    : path_(CreateNumberedJobFolder(queueFolder))
{
    try {
        lock_.emplace(path_);
    } catch (const platform::Error&) {
        Discard();
        throw;
    }
}

NewJobFolder::~NewJobFolder()
{
    if (!committed_)
        Discard();
}

void NewJobFolder::Commit()
{
    platform::SyncFolder(platform::FolderOf(path_));
    lock_->Release();
    // From here on a queue may be printing the folder.
    committed_ = true;
    platform::Guarded([&] { platform::SyncFolder(path_); });
}

/// The lock goes last, so that what cannot be removed is not printed either.
void NewJobFolder::Discard()
{
    platform::Guarded([&] {
        bool emptied = true;
        for (const platform::FileInfo& entry : platform::ListFolder(path_)) {
            if (entry.name != LockFileName)
                emptied &= platform::RemoveTree(entry.path);
        }
        lock_.reset();
        if (emptied)
            platform::RemoveTree(path_);
    });
}

} // namespace jobfolders
