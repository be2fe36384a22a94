#include "lanlink/open_jobs.h"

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
namespace {

constexpr std::string_view JobOpened = "a job was opened";
/// How often a last file that waits for the other files of its job looks at its own connection.
constexpr std::chrono::milliseconds LastFileWatch{250};
constexpr std::string_view JobEndedHalf = "a job was removed before it was whole";

std::string OpenedLine(const std::string& jobFolder, std::string_view sender)
{
    return fmt::format("The job folder {} was opened for a job from {}.", jobFolder, sender);
}

std::string HalfJobLine(const std::string& jobFolder, std::string_view sender, bool removed,
                        std::string_view why)
{
    if (removed)
        return fmt::format("The job folder {} from {} was removed with all it held: {}.", jobFolder,
                           sender, why);
    return fmt::format("The job folder {} from {} could not be removed, and stays locked, so that "
                       "no queue prints it: {}. Remove it by hand once nothing holds its files.",
                       jobFolder, sender, why);
}

} // namespace

void OpenJobs::SetPatience(const LockPatience& patience)
{
    const std::scoped_lock guard(mutex_);
    patience_ = patience;
}

void OpenJobs::SetLimits(const JobLimits& limits)
{
    const std::scoped_lock guard(mutex_);
    limits_ = limits;
}

JobLimits OpenJobs::Limits() const
{
    const std::scoped_lock guard(mutex_);
    return limits_;
}

std::map<std::string, std::size_t> OpenJobs::OpenBySender() const
{
    std::map<std::string, std::size_t> open(opening_.begin(), opening_.end());
    for (const auto& [folder, held] : held_)
        ++open[held.sender];
    return open;
}

std::size_t OpenJobs::OpenFor(const std::string& sender) const
{
    const auto open = OpenBySender();
    const auto found = open.find(sender);
    return found == open.end() ? 0 : found->second;
}

std::size_t OpenJobs::OpenInAll() const
{
    std::size_t inAll = held_.size();
    for (const auto& [who, count] : opening_)
        inAll += count;
    return inAll;
}

Holding OpenJobs::HeldBy(const std::string& sender) const
{
    Holding sum;
    for (const auto& [folder, held] : held_) {
        if (held.sender == sender) {
            sum.files += held.files;
            sum.bytes += held.bytes;
        }
    }
    sum.entries = sum.files + EntriesPerJob * OpenFor(sender);
    return sum;
}

std::string OpenJobs::Open(const std::string& destination, const std::string& sender,
                           int lowestNumber, const RoomOf& roomOf, std::uint64_t firstFile)
{
    {
        const std::scoped_lock guard(mutex_);
        if (OpenFor(sender) >= limits_.jobsPerSender || OpenInAll() >= limits_.jobsInAll)
            GiveUpForsakenOf(sender);
        if (OpenFor(sender) >= limits_.jobsPerSender)
            throw platform::Error(fmt::format(
                "{} holds {} jobs open already, as many as one sender may (MaxJobs in lanlink.ini)",
                sender, limits_.jobsPerSender));
        const auto allTaken = [&] {
            return fmt::format("{} jobs are open already, as many as this station takes at once "
                               "(MaxJobsAll in lanlink.ini)",
                               limits_.jobsInAll);
        };
        // Refused for want of a job, it takes no room from others either.
        if (OpenInAll() >= limits_.jobsInAll && IdleOfMost(sender, OpenBySender()).empty())
            throw platform::Error(allTaken());
        if (roomOf)
            RoomFor(roomOf, destination, sender, Holding::NewJob(firstFile), true);
        if (OpenInAll() >= limits_.jobsInAll &&
            !GiveUpIdlestFor(sender, OpenBySender(),
                             fmt::format("all {} jobs that this station takes at once were open",
                                         limits_.jobsInAll),
                             "jobs"))
            throw platform::Error(allTaken());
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

bool OpenJobs::GiveUpIdlest(std::vector<Entry> candidates, std::string_view why)
{
    // One that cannot be removed stays, and the next is tried.
    std::ranges::sort(candidates, {}, [](const Entry& entry) { return entry->second.lastActive; });
    const auto now = std::chrono::steady_clock::now();
    for (const Entry& entry : candidates) {
        const auto idle =
            std::chrono::duration_cast<std::chrono::seconds>(now - entry->second.lastActive);
        if (DropHalfJob(
                entry->first, entry->second,
                fmt::format("{}, and nothing had arrived in it for {} s", why, idle.count()))) {
            held_.erase(entry);
            return true;
        }
    }
    return false;
}

bool OpenJobs::GiveUpForsakenOf(const std::string& sender)
{
    std::vector<Entry> forsaken;
    for (auto entry = held_.begin(); entry != held_.end(); ++entry) {
        if (entry->second.sender == sender && entry->second.Forsaken())
            forsaken.push_back(entry);
    }
    return GiveUpIdlest(
        std::move(forsaken),
        "its sender asked for a new job, with as many open as it or the station may hold, and of "
        "this one nothing had arrived whole since a file of it broke off");
}

std::vector<OpenJobs::Entry> OpenJobs::IdleOfMost(const std::string& sender,
                                                  const std::map<std::string, std::uint64_t>& holds,
                                                  const std::set<std::string>& gone)
{
    const auto of = [&](const std::string& who) {
        const auto found = holds.find(who);
        return found == holds.end() ? 0 : found->second;
    };
    const std::uint64_t most = holds.empty() ? 0 : std::ranges::max(holds | std::views::values);
    std::vector<Entry> idle;
    if (of(sender) >= most)
        return idle;
    for (auto entry = held_.begin(); entry != held_.end(); ++entry) {
        const Held& job = entry->second;
        if (of(job.sender) == most && job.Idle() && !gone.contains(entry->first))
            idle.push_back(entry);
    }
    std::ranges::sort(idle, {}, [](const Entry& entry) { return entry->second.lastActive; });
    return idle;
}

bool OpenJobs::GiveUpIdlestFor(const std::string& sender,
                               std::map<std::string, std::uint64_t> holds, std::string_view why,
                               std::string_view unit)
{
    const std::uint64_t has = holds[sender];
    const std::uint64_t most = std::ranges::max(holds | std::views::values);
    return GiveUpIdlest(IdleOfMost(sender, holds),
                        fmt::format("{}, and {}, which held {} {}, asked for more; its sender held "
                                    "{}, the most of any",
                                    why, sender, has, unit, most));
}

DiskRoom OpenJobs::CheckRoomFor(const RoomOf& roomOf, const std::string& folder,
                                const std::string& sender, const Holding& more, bool asHolder)
{
    const std::scoped_lock guard(mutex_);
    return RoomFor(roomOf, folder, sender, more, asHolder);
}

DiskRoom OpenJobs::RoomFor(const RoomOf& roomOf, const std::string& folder,
                           const std::string& sender, const Holding& more, bool asHolder)
{
    for (;;) {
        const DiskRoom room = roomOf(folder);
        const Holder holder{sender, HeldBy(sender)};
        try {
            CheckRoom(limits_, room, folder, more, asHolder ? &holder : nullptr);
            return room;
        } catch (const NoRoom& lack) {
            const bool bytes = lack.of == NoRoom::Of::Bytes;
            std::map<std::string, std::uint64_t> holds;
            for (const auto& [who, count] : OpenBySender()) {
                const Holding held = HeldBy(who);
                holds[who] = bytes ? held.bytes : held.entries;
            }
            // Nothing goes for a file that would not fit even once all that would give way, one
            // after another as below, went.
            DiskRoom could = room;
            std::set<std::string> gone;
            for (auto left = holds;;) {
                const auto idle = IdleOfMost(sender, left, gone);
                if (idle.empty())
                    break;
                const Held& job = idle.front()->second;
                const std::uint64_t frees = bytes ? job.bytes : job.files + EntriesPerJob;
                left[job.sender] -= std::min(left[job.sender], frees);
                (bytes ? could.bytes : could.entries) += frees;
                gone.insert(idle.front()->first);
            }
            bool fits = true;
            try {
                CheckRoom(limits_, could, folder, more, asHolder ? &holder : nullptr);
            } catch (const platform::Error&) {
                fits = false;
            }
            if (!fits ||
                !GiveUpIdlestFor(sender, std::move(holds),
                                 fmt::format("there was no room for a file: {}", lack.what()),
                                 bytes ? "bytes" : "files and folders"))
                throw;
        }
    }
}

std::string OpenJobs::Patience() const
{
    const std::scoped_lock guard(mutex_);
    return patience_.Text();
}

bool OpenJobs::Holds(const std::string& jobFolder) const
{
    const std::scoped_lock guard(mutex_);
    return held_.contains(jobFolder);
}

bool OpenJobs::HoldsFor(const std::string& jobFolder, std::string_view sender) const
{
    const std::scoped_lock guard(mutex_);
    const auto found = held_.find(jobFolder);
    return found != held_.end() && found->second.sender == sender && !found->second.dropped;
}

void OpenJobs::Release(const std::string& jobFolder)
{
    const std::scoped_lock guard(mutex_);
    const auto found = held_.find(jobFolder);
    if (found == held_.end())
        throw platform::Error(jobFolder + " is no longer open for sending.");
    jobfolders::RemoveLockFile(jobFolder);
    if (!found->second.openingLogged)
        platform::LogInfo(OpenedLine(jobFolder, found->second.sender));
    held_.erase(found);
}

void OpenJobs::LogOpened(const std::string& jobFolder, Held& held)
{
    held.openingLogged = log_.Info(held.sender, JobOpened, OpenedLine(jobFolder, held.sender));
}

bool OpenJobs::RemoveJobFolder(const std::string& jobFolder)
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
    platform::LogWarning(HalfJobLine(jobFolder, sender, removed, why));
}

bool OpenJobs::DropHalfJob(const std::string& jobFolder, Held& held, std::string_view why)
{
    const bool removed = platform::Guarded<bool>(false, [&] { return RemoveJobFolder(jobFolder); });
    if (removed && held.dropped)
        log_.Info(held.sender, JobEndedHalf,
                  fmt::format("The job folder {} was removed, as its sender {} asked.", jobFolder,
                              held.sender));
    else if (removed)
        log_.Warning(held.sender, JobEndedHalf, HalfJobLine(jobFolder, held.sender, true, why));
    else if (!std::exchange(held.stuckReported, true))
        LogHalfJob(jobFolder, held.sender, removed, held.dropped ? "its sender dropped it" : why);
    return removed;
}

bool OpenJobs::Discard(const std::string& jobFolder)
{
    const std::scoped_lock guard(mutex_);
    const auto found = held_.find(jobFolder);
    if (found == held_.end())
        return false;
    Held& held = found->second;
    held.dropped = true;
    // Removed, and logged, once the file still arriving into it ends.
    if (held.writers > 0)
        return true;
    if (!DropHalfJob(jobFolder, held, {}))
        return false;
    held_.erase(found);
    return true;
}

bool OpenJobs::Abandon(const std::string& jobFolder, std::string_view why)
{
    const std::scoped_lock guard(mutex_);
    const auto found = held_.find(jobFolder);
    if (found == held_.end() || !DropHalfJob(jobFolder, found->second, why))
        return false;
    held_.erase(found);
    return true;
}

void OpenJobs::Age()
{
    const std::scoped_lock guard(mutex_);
    for (auto entry = held_.begin(); entry != held_.end();) {
        Held& held = entry->second;
        if (held.writers > 0) {
            ++entry; // something of it is arriving
        } else if (!held.dropped && (held.cyclesLeft = std::max(held.cyclesLeft - 1, 0)) > 0) {
            ++entry;
        } else if (DropHalfJob(entry->first, held,
                               fmt::format("its sender sent nothing more, and nothing of it "
                                           "arrived for {}; a job without its last file is never "
                                           "printed",
                                           patience_.Text()))) {
            entry = held_.erase(entry);
        } else {
            ++entry; // tried again each cycle
        }
    }
}

void OpenJobs::DiscardAll()
{
    const std::scoped_lock guard(mutex_);
    for (auto& [folder, held] : held_)
        DropHalfJob(folder, held,
                    "the station ended before its sender had sent the last file, and a job "
                    "without its last file is never printed");
    held_.clear();
}

JobWriting::JobWriting(OpenJobs& jobs, std::string jobFolder, std::string name,
                       std::uint64_t announced, bool last, const RoomOf& roomOf,
                       const std::function<bool()>& connectionEnded)
    : jobs_(jobs),
      jobFolder_(std::move(jobFolder)),
      name_(std::move(name)),
      counted_(announced),
      last_(last)
{
    std::unique_lock guard(jobs_.mutex_);
    const auto held = [&]() -> OpenJobs::Held& {
        const auto found = jobs_.held_.find(jobFolder_);
        if (found == jobs_.held_.end() || found->second.dropped)
            throw platform::Error(jobFolder_ + " is no longer open for sending");
        return found->second;
    };
    if (held().closing)
        throw platform::Error(fmt::format("the last file of {} is on its way already", jobFolder_));
    // Its patience ran out, and it could not be removed: it is removed as it ages.
    if (held().cyclesLeft == 0)
        throw platform::Error(
            fmt::format("the patience of {} has run out: it takes no more "
                        "files, and is removed as soon as nothing holds its files",
                        jobFolder_));
    if (last) {
        // Closed while a file of it still arrives, the job would be printed without that file.
        // That file ends, whole or not, however slowly it comes: over a slow link, the last piece
        // of a sender's file may still be on its way when the sender's next request arrives.
        // Meanwhile the job takes no other file, so that the wait ends with those under way.
        held().closing = true;
        const auto othersArrived = [&] {
            const auto found = jobs_.held_.find(jobFolder_);
            return found == jobs_.held_.end() || found->second.writers == 0;
        };
        // A sender that gave up waiting takes its thread back: its connection is looked at as
        // often as this, without the lock.
        while (!jobs_.writersDone_.wait_for(guard, LastFileWatch, othersArrived)) {
            guard.unlock();
            const bool ended = connectionEnded && connectionEnded();
            guard.lock();
            if (!ended || othersArrived())
                continue;
            // The job is left as if its last file had broken off: it is not closed without it.
            if (const auto found = jobs_.held_.find(jobFolder_); found != jobs_.held_.end()) {
                found->second.closing = false;
                found->second.brokenOff.insert(name_);
                found->second.lastActive = std::chrono::steady_clock::now();
            }
            throw LastFileCutOff("its connection ended while it waited for the other files of "
                                 "its job");
        }
    }
    try {
        OpenJobs::Held& job = held();
        jobs_.RoomFor(roomOf, jobFolder_, job.sender, Holding::File(announced), true);
        if (last) {
            // Closed now, the job would be printed without the file that broke off; the last file
            // itself may be the one that comes again.
            const auto missing = std::ranges::find_if(job.brokenOff, [&](const std::string& file) {
                return !platform::EqualsNoCase(file, name_);
            });
            if (missing != job.brokenOff.end())
                throw platform::Error(fmt::format(
                    "the file {} of {} broke off and has not come again whole, so the job stays "
                    "locked until its sender sends it again or drops the job, or its patience "
                    "runs out",
                    *missing, jobFolder_));
        }
        ++job.writers;
        ++job.files;
        job.bytes += announced;
        job.cyclesLeft = LockPatience::Cycles;
        job.lastActive = std::chrono::steady_clock::now();
    } catch (const platform::Error&) {
        // A last file refused lets the job take another.
        if (const auto found = jobs_.held_.find(jobFolder_); last && found != jobs_.held_.end())
            found->second.closing = false;
        throw;
    }
}

void JobWriting::Received(std::uint64_t total, const DiskRoom& free)
{
    const std::scoped_lock guard(jobs_.mutex_);
    const auto found = jobs_.held_.find(jobFolder_);
    if (found == jobs_.held_.end() || found->second.dropped)
        throw platform::Error(jobFolder_ + " is no longer open for sending");
    const JobLimits& limits = jobs_.limits_;
    // Within what it announced, and checked for at its request, a file needs only the reserve.
    if (total <= counted_) {
        CheckRoom(limits, free, jobFolder_, {});
        return;
    }
    // What has arrived is on the disk already: it counts in the free room, and in what the sender
    // holds.
    const std::string& sender = found->second.sender;
    const std::uint64_t more = total - counted_;
    const Holder holder{sender, {.bytes = jobs_.HeldBy(sender).bytes + more}};
    CheckRoom(limits, free, jobFolder_, {}, &holder);
    found->second.bytes += more;
    counted_ = total;
}

JobWriting::~JobWriting()
{
    {
        const std::scoped_lock guard(jobs_.mutex_);
        if (const auto found = jobs_.held_.find(jobFolder_); found != jobs_.held_.end()) {
            OpenJobs::Held& job = found->second;
            --job.writers;
            job.lastActive = std::chrono::steady_clock::now();
            if (kept_) {
                if (job.whole++ == 0)
                    jobs_.LogOpened(jobFolder_, job);
                job.brokenOff.erase(name_);
            } else {
                if (brokeOff_)
                    job.brokenOff.insert(name_);
                --job.files;
                job.bytes -= std::min(job.bytes, counted_);
                if (last_)
                    job.closing = false;
            }
            if (job.dropped && job.writers == 0 && jobs_.DropHalfJob(jobFolder_, job, {}))
                jobs_.held_.erase(found);
        }
    }
    jobs_.writersDone_.notify_all();
}

} // namespace lanlink
