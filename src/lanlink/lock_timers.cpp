#include "lanlink/lock_timers.h"

#include "jobfolders/job_folder.h"
#include "platform/error.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/paths.h"

#include <fmt/format.h>

#include <algorithm>
#include <ranges>
#include <utility>
#include <vector>

namespace lanlink {

void LockTimers::SetCycle(std::chrono::milliseconds cycle)
{
    const std::scoped_lock guard(mutex_);
    cycle_ = cycle;
}

void LockTimers::SetLimits(const JobLimits& limits)
{
    const std::scoped_lock guard(mutex_);
    limits_ = limits;
}

JobLimits LockTimers::Limits() const
{
    const std::scoped_lock guard(mutex_);
    return limits_;
}

std::size_t LockTimers::OpenFor(const std::string& sender) const
{
    const auto opening = opening_.find(sender);
    return (opening == opening_.end() ? 0 : opening->second) +
           static_cast<std::size_t>(std::ranges::count(
               held_, sender, [](const auto& entry) { return entry.second.sender; }));
}

std::pair<std::uint64_t, std::uint64_t> LockTimers::HeldBy(const std::string& sender) const
{
    std::pair<std::uint64_t, std::uint64_t> sum;
    for (const auto& [folder, held] : held_) {
        if (held.sender == sender) {
            sum.first += held.files;
            sum.second += held.bytes;
        }
    }
    return sum;
}

std::string LockTimers::Open(const std::string& destination, const std::string& sender,
                             int lowestNumber)
{
    {
        const std::scoped_lock guard(mutex_);
        std::size_t inAll = held_.size();
        for (const auto& [who, count] : opening_)
            inAll += count;
        if (OpenFor(sender) >= limits_.jobsPerSender)
            throw platform::Error(fmt::format(
                "{} holds {} jobs open already, as many as one sender may (MaxJobs in lanlink.ini)",
                sender, limits_.jobsPerSender));
        if (inAll >= limits_.jobsInAll && !MakeRoomFor(sender))
            throw platform::Error(fmt::format("{} jobs are open already, as many as this station "
                                              "takes at once (MaxJobsAll in lanlink.ini)",
                                              limits_.jobsInAll));
        ++opening_[sender];
    }
    const auto opened = [&] {
        const std::scoped_lock guard(mutex_);
        if (--opening_[sender] == 0)
            opening_.erase(sender);
    };
    std::string folder;
    try {
        folder = jobfolders::CreateNumberedJobFolder(destination, lowestNumber);
    } catch (const platform::Error&) {
        opened();
        throw;
    }
    {
        // Listed before its lock file is there, so that nobody takes the file for a stale one.
        const std::scoped_lock guard(mutex_);
        held_.insert_or_assign(folder, Held{sender});
    }
    opened();
    try {
        jobfolders::PlaceLockFile(folder);
    } catch (const platform::Error& failure) {
        {
            const std::scoped_lock guard(mutex_);
            held_.erase(folder);
        }
        platform::Guarded([&] { platform::RemoveEmptyFolder(folder); });
        throw platform::Error(
            fmt::format("the job folder {} could not be locked: {}", folder, failure.what()));
    }
    return folder;
}

bool LockTimers::MakeRoomFor(const std::string& sender)
{
    std::map<std::string, std::size_t> open;
    for (const auto& [folder, held] : held_)
        ++open[held.sender];
    for (const auto& [who, count] : opening_)
        open[who] += count;
    const std::size_t holds = open[sender];
    const std::size_t most = std::ranges::max(open | std::views::values);
    if (holds >= most)
        return false;
    // Of the jobs of those that hold the most, the one idle for longest first; one that cannot be
    // removed stays, and the next is tried.
    std::vector<std::map<std::string, Held>::iterator> idle;
    for (auto entry = held_.begin(); entry != held_.end(); ++entry) {
        if (open[entry->second.sender] == most && entry->second.writers == 0)
            idle.push_back(entry);
    }
    std::ranges::sort(idle, {}, [](const auto& entry) { return entry->second.lastActive; });
    const auto now = std::chrono::steady_clock::now();
    for (const auto& entry : idle) {
        const auto seconds =
            std::chrono::duration_cast<std::chrono::seconds>(now - entry->second.lastActive);
        if (DropHalfJob(entry->first, entry->second,
                        fmt::format("all {} jobs that this station takes at once were open, and "
                                    "{}, which held {}, asked for one; its sender held {}, the "
                                    "most of any, and nothing had arrived in it for {} s",
                                    limits_.jobsInAll, sender, holds, most, seconds.count()))) {
            held_.erase(entry);
            return true;
        }
    }
    return false;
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
    jobfolders::RemoveLockFile(jobFolder);
    held_.erase(found);
}

bool LockTimers::RemoveJobFolder(const std::string& jobFolder)
{
    bool emptied = true;
    for (const platform::FileInfo& entry : platform::ListFolder(jobFolder)) {
        if (entry.name != jobfolders::LockFileName)
            emptied &= platform::RemoveTree(entry.path);
    }
    if (!emptied)
        return false;
    jobfolders::RemoveLockFile(jobFolder);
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
    const bool removed = platform::Guarded<bool>(false, [&] { return RemoveJobFolder(jobFolder); });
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
    const bool removed = platform::Guarded<bool>(false, [&] { return RemoveJobFolder(jobFolder); });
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
        held.cyclesLeft = std::max(held.cyclesLeft - 1, 0);
        if (held.writers > 0 || held.cyclesLeft > 0) {
            ++entry;
        } else if (DropHalfJob(entry->first, held,
                               fmt::format("its sender sent nothing more, and did not finish it "
                                           "within {} of opening it; a job without its last "
                                           "file is never printed",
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

JobWriting::JobWriting(LockTimers& timers, std::string jobFolder, std::string name,
                       std::uint64_t announced, bool last, std::chrono::milliseconds patience,
                       const DiskRoom& free)
    : timers_(timers),
      jobFolder_(std::move(jobFolder)),
      name_(std::move(name)),
      counted_(announced),
      last_(last)
{
    std::unique_lock guard(timers_.mutex_);
    const auto held = [&]() -> LockTimers::Held& {
        const auto found = timers_.held_.find(jobFolder_);
        if (found == timers_.held_.end())
            throw platform::Error(jobFolder_ + " is no longer open for sending");
        return found->second;
    };
    if (held().closing)
        throw platform::Error(fmt::format("the last file of {} is on its way already", jobFolder_));
    // A file on its way when the patience ran out holds off the removal until it ends; a new one
    // would hold it off for good.
    if (held().cyclesLeft == 0)
        throw platform::Error(fmt::format("the patience of {} has run out: it takes no more "
                                          "files, and is removed once those on their way end",
                                          jobFolder_));
    if (last) {
        // Closed while a file of it still arrives, the job would be printed without that file.
        timers_.writersDone_.wait_for(guard, patience, [&] {
            const auto found = timers_.held_.find(jobFolder_);
            return found == timers_.held_.end() || found->second.writers == 0;
        });
        if (held().writers > 0)
            throw platform::Error(fmt::format(
                "another file of {} was still arriving when its last file was announced",
                jobFolder_));
    }
    LockTimers::Held& job = held();
    const auto [files, bytes] = timers_.HeldBy(job.sender);
    const JobLimits& limits = timers_.limits_;
    if (files >= limits.filesPerSender)
        throw platform::Error(fmt::format("the open jobs of {} hold {} files already, as many as "
                                          "one sender's may (MaxJobFiles in lanlink.ini)",
                                          job.sender, files));
    if (announced > limits.bytesPerSender || bytes > limits.bytesPerSender - announced)
        throw platform::Error(fmt::format("a file of {} bytes would pass the {} MB that the open "
                                          "jobs of {} may hold (MaxJobMB in "
                                          "lanlink.ini)",
                                          announced, limits.bytesPerSender / JobLimits::Megabyte,
                                          job.sender));
    // Each job holds its folder and its lock too.
    const std::uint64_t entries = files + 2 * timers_.OpenFor(job.sender);
    if (entries + 1 > ShareOfRoom(free.entries, limits.reserveEntries, entries))
        throw platform::Error(fmt::format("the open jobs of {} hold {} files and folders already, "
                                          "half of what the disk of {} has free above its reserve "
                                          "without them",
                                          job.sender, entries, jobFolder_));
    if (bytes + announced > ShareOfRoom(free.bytes, limits.reserveBytes, bytes))
        throw platform::Error(fmt::format("a file of {} bytes would pass half of what the disk of "
                                          "{} has free above its reserve without the {} bytes "
                                          "that the open jobs of {} hold",
                                          announced, jobFolder_, bytes, job.sender));
    if (last) {
        // Closed now, the job would be printed without the file that broke off; the last file
        // itself may be the one that comes again.
        const auto missing = std::ranges::find_if(job.brokenOff, [&](const std::string& file) {
            return !platform::EqualsNoCase(file, name_);
        });
        if (missing != job.brokenOff.end())
            throw platform::Error(fmt::format(
                "the file {} of {} broke off and has not come again whole, so the job stays "
                "locked until its sender sends it again or drops the job, or its patience runs out",
                *missing, jobFolder_));
    }
    ++job.writers;
    ++job.files;
    job.bytes += announced;
    job.closing = last;
    job.lastActive = std::chrono::steady_clock::now();
}

void JobWriting::Received(std::uint64_t total, const DiskRoom& free)
{
    if (total <= counted_)
        return;
    const std::scoped_lock guard(timers_.mutex_);
    const auto found = timers_.held_.find(jobFolder_);
    if (found == timers_.held_.end())
        return;
    const std::uint64_t bytes = timers_.HeldBy(found->second.sender).second;
    const std::uint64_t more = total - counted_;
    const std::uint64_t most = timers_.limits_.bytesPerSender;
    if (bytes > most || more > most - bytes)
        throw platform::Error(fmt::format(
            "the file passed the {} MB that the open jobs of {} may hold (MaxJobMB in lanlink.ini)",
            most / JobLimits::Megabyte, found->second.sender));
    // What has arrived is on the disk already, and no longer counts in its free room.
    if (bytes + more > ShareOfRoom(free.bytes, timers_.limits_.reserveBytes, bytes + more))
        throw platform::Error(fmt::format(
            "the file passed half of what the disk of {} has free above its reserve without the "
            "open jobs of {}",
            jobFolder_, found->second.sender));
    found->second.bytes += more;
    counted_ = total;
}

JobWriting::~JobWriting()
{
    {
        const std::scoped_lock guard(timers_.mutex_);
        if (const auto found = timers_.held_.find(jobFolder_); found != timers_.held_.end()) {
            LockTimers::Held& job = found->second;
            --job.writers;
            job.lastActive = std::chrono::steady_clock::now();
            if (kept_) {
                job.brokenOff.erase(name_);
            } else {
                if (brokeOff_)
                    job.brokenOff.insert(name_);
                --job.files;
                job.bytes -= std::min(job.bytes, counted_);
                if (last_)
                    job.closing = false;
            }
        }
    }
    timers_.writersDone_.notify_all();
}

} // namespace lanlink
