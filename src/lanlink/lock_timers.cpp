#include "lanlink/lock_timers.h"

#include "platform/error.h"
#include "platform/files.h"
#include "platform/paths.h"

#include <vector>

namespace lanlink {

void LockTimers::Add(const std::string& jobFolder, jobfolders::JobFolderLock lock)
{
    const std::scoped_lock guard(mutex_);
    held_.erase(jobFolder);
    held_.emplace(jobFolder, Held{std::move(lock)});
}

bool LockTimers::Holds(const std::string& jobFolder) const
{
    const std::scoped_lock guard(mutex_);
    return held_.contains(jobFolder);
}

void LockTimers::Release(const std::string& jobFolder)
{
    const std::scoped_lock guard(mutex_);
    const auto found = held_.find(jobFolder);
    if (found == held_.end())
        throw platform::Error(jobFolder + " is no longer open for sending.");
    found->second.lock.Release();
    held_.erase(found);
}

bool LockTimers::RemoveJobFolder(const std::string& jobFolder, Held& held)
{
    bool emptied = true;
    for (const platform::FileInfo& entry : platform::ListFolder(jobFolder)) {
        if (entry.name != jobfolders::LockFileName)
            emptied &= platform::RemoveTree(entry.path);
    }
    if (!emptied)
        return false;
    held.lock.Release();
    return platform::RemoveEmptyFolder(jobFolder);
}

bool LockTimers::Discard(const std::string& jobFolder)
{
    const std::scoped_lock guard(mutex_);
    const auto found = held_.find(jobFolder);
    if (found == held_.end())
        return false;
    const bool removed =
        platform::Guarded<bool>(false, [&] { return RemoveJobFolder(jobFolder, found->second); });
    if (removed)
        held_.erase(found);
    return removed;
}

void LockTimers::Age()
{
    const std::scoped_lock guard(mutex_);
    for (auto entry = held_.begin(); entry != held_.end();) {
        Held& held = entry->second;
        if (!held.busy && --held.cyclesLeft <= 0 &&
            platform::Guarded<bool>(false, [&] { return RemoveJobFolder(entry->first, held); }))
            entry = held_.erase(entry);
        else
            ++entry;
    }
}

void LockTimers::DiscardAll()
{
    const std::scoped_lock guard(mutex_);
    for (auto& [folder, held] : held_)
        platform::Guarded([&] { RemoveJobFolder(folder, held); });
    held_.clear();
}

JobWriting::JobWriting(LockTimers& timers, std::string jobFolder)
    : timers_(timers), jobFolder_(std::move(jobFolder))
{
    const std::scoped_lock guard(timers_.mutex_);
    if (const auto found = timers_.held_.find(jobFolder_); found != timers_.held_.end()) {
        found->second.busy = true;
        found->second.cyclesLeft = LockTimers::Cycles;
    }
}

JobWriting::~JobWriting()
{
    const std::scoped_lock guard(timers_.mutex_);
    if (const auto found = timers_.held_.find(jobFolder_); found != timers_.held_.end()) {
        found->second.busy = false;
        found->second.cyclesLeft = LockTimers::Cycles;
    }
}

} // namespace lanlink
