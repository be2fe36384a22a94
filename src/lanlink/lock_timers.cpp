#include "lanlink/lock_timers.h"

#include "platform/error.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/paths.h"

#include <fmt/format.h>

#include <utility>
#include <vector>

namespace lanlink {

void LockTimers::SetCycle(std::chrono::milliseconds cycle)
{
    const std::scoped_lock guard(mutex_);
    cycle_ = cycle;
}

void LockTimers::Add(const std::string& jobFolder, jobfolders::JobFolderLock lock,
                     std::string sender)
{
    const std::scoped_lock guard(mutex_);
    held_.erase(jobFolder);
    held_.emplace(jobFolder, Held{std::move(lock), std::move(sender)});
}

std::string LockTimers::Patience() const
{
    const std::scoped_lock guard(mutex_);
    return PatienceText();
}

std::string LockTimers::PatienceText() const
{
    const auto whole = cycle_ * Cycles;
    const auto minutes = std::chrono::duration_cast<std::chrono::minutes>(whole).count();
    return minutes > 1
               ? fmt::format("{} minutes", minutes)
               : fmt::format("{} seconds",
                             std::chrono::duration_cast<std::chrono::seconds>(whole).count());
}

bool LockTimers::Holds(const std::string& jobFolder) const
{
    const std::scoped_lock guard(mutex_);
    return held_.contains(jobFolder);
}

bool LockTimers::HoldsFor(const std::string& jobFolder, std::string_view sender) const
{
    const std::scoped_lock guard(mutex_);
    const auto found = held_.find(jobFolder);
    return found != held_.end() && found->second.sender == sender;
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

void LogHalfJob(const std::string& jobFolder, std::string_view sender, bool removed,
                std::string_view why)
{
    if (removed)
        platform::LogWarning(fmt::format(
            "The job folder {} from {} was removed with all it held: {}.", jobFolder, sender, why));
    else
        platform::LogWarning(fmt::format(
            "The job folder {} from {} could not be removed, and stays locked, so that no queue "
            "prints it: {}. Remove it by hand once nothing holds its files.",
            jobFolder, sender, why));
}

bool LockTimers::DropHalfJob(const std::string& jobFolder, Held& held, std::string_view why)
{
    const bool removed =
        platform::Guarded<bool>(false, [&] { return RemoveJobFolder(jobFolder, held); });
    if (removed || !std::exchange(held.stuckReported, true))
        LogHalfJob(jobFolder, held.sender, removed, why);
    return removed;
}

bool LockTimers::Discard(const std::string& jobFolder)
{
    const std::scoped_lock guard(mutex_);
    const auto found = held_.find(jobFolder);
    if (found == held_.end())
        return false;
    const bool removed =
        platform::Guarded<bool>(false, [&] { return RemoveJobFolder(jobFolder, found->second); });
    if (removed) {
        platform::LogInfo(fmt::format("The job folder {} was removed, as its sender {} asked.",
                                      jobFolder, found->second.sender));
        held_.erase(found);
    }
    return removed;
}

bool LockTimers::Abandon(const std::string& jobFolder, std::string_view why)
{
    const std::scoped_lock guard(mutex_);
    const auto found = held_.find(jobFolder);
    if (found == held_.end() || !DropHalfJob(jobFolder, found->second, why))
        return false;
    held_.erase(found);
    return true;
}

void LockTimers::Age()
{
    const std::scoped_lock guard(mutex_);
    for (auto entry = held_.begin(); entry != held_.end();) {
        Held& held = entry->second;
        if (held.busy || --held.cyclesLeft > 0) {
            ++entry;
        } else if (DropHalfJob(entry->first, held,
                               fmt::format("its sender sent nothing more for {}, and a job "
                                           "without its last file is never printed",
                                           PatienceText()))) {
            entry = held_.erase(entry);
        } else {
            ++entry; // tried again each cycle
        }
    }
}

void LockTimers::DiscardAll()
{
    const std::scoped_lock guard(mutex_);
    for (auto& [folder, held] : held_)
        DropHalfJob(folder, held,
                    "the station ended before its sender had sent the last file, and a job "
                    "without its last file is never printed");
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
