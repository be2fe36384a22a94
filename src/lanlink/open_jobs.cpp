#include "lanlink/open_jobs.h"

#include "jobfolders/job_folder.h"
#include "platform/error.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/paths.h"

#include <fmt/format.h>

#include <algorithm>
#include <exception>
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

OpenJobs::OpenJobs(Clock clock) : clock_(std::move(clock)) {}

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

std::size_t OpenJobs::OpenFor(const std::string& sender) const
{
    const auto opening = opening_.find(sender);
    std::size_t open = opening == opening_.end() ? 0 : opening->second;
    for (const auto& [folder, held] : held_)
        open += held.sender == sender;
    return open;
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
        Admit({.sender = sender,
               .roomOf = roomOf,
               .folder = destination,
               .more = Holding::NewJob(firstFile),
               .newJob = true});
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
        Held held;
        held.sender = sender;
        held.lastActive = Now();
        held_.insert_or_assign(folder, std::move(held));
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

DiskRoom OpenJobs::Admit(const Request& request)
{
    // A job that cannot be removed stays, and the rest are played through again without it.
    std::set<std::string> stayed;
    for (;;) {
        const DiskRoom room = request.roomOf ? request.roomOf(request.folder) : DiskRoom{};
        const std::vector<Entry> mayGo = MayGiveWay(request, stayed);
        // The fewest of them, in the order they would go, that leave the request all it asks.
        std::exception_ptr refusal;
        std::string lacked;
        std::size_t going = 0;
        for (;; ++going) {
            try {
                Check(request, room, std::span(mayGo).first(going));
                break;
            } catch (const platform::Error& failure) {
                if (!refusal) {
                    refusal = std::current_exception();
                    lacked = failure.what();
                }
                if (going == mayGo.size())
                    std::rethrow_exception(refusal);
            }
        }
        if (going == 0)
            return room;
        for (const Entry& entry : std::span(mayGo).first(going)) {
            const std::string folder = entry->first;
            if (!GiveUp(entry, request.sender, lacked))
                stayed.insert(folder);
        }
    }
}

void OpenJobs::Check(const Request& request, const DiskRoom& room,
                     std::span<const Entry> gone) const
{
    const std::string& sender = request.sender;
    std::size_t openForSender = OpenFor(sender);
    Holding held = HeldBy(sender);
    DiskRoom free = room;
    if (const auto promised = promised_.find(platform::FileSystemOf(request.folder));
        promised != promised_.end())
        free.bytes -= std::min(free.bytes, promised->second);
    for (const Entry& entry : gone) {
        const Holding frees = entry->second.Frees();
        free.bytes += frees.bytes;
        free.entries += frees.entries;
        if (entry->second.sender == sender) {
            --openForSender;
            held.files -= std::min(held.files, frees.files);
            held.bytes -= std::min(held.bytes, frees.bytes);
            held.entries -= std::min(held.entries, frees.entries);
        }
    }
    if (request.newJob && openForSender >= limits_.jobsPerSender)
        throw platform::Error(fmt::format(
            "{} holds {} jobs open already, as many as one sender may (MaxJobs in lanlink.ini)",
            sender, limits_.jobsPerSender));
    if (request.newJob && OpenInAll() - gone.size() >= limits_.jobsInAll)
        throw platform::Error(fmt::format("{} jobs are open already, as many as this station takes "
                                          "at once (MaxJobsAll in lanlink.ini)",
                                          limits_.jobsInAll));
    if (!request.roomOf)
        return;
    const Holder holder{sender, held};
    CheckRoom(limits_, free, request.folder, request.more, request.asHolder ? &holder : nullptr);
}

std::vector<OpenJobs::Entry> OpenJobs::MayGiveWay(const Request& request,
                                                  const std::set<std::string>& stayed)
{
    const Time now = Now();
    std::vector<Entry> own;
    std::vector<Entry> dead;
    for (auto entry = held_.begin(); entry != held_.end(); ++entry) {
        const Held& job = entry->second;
        if (entry->first == request.into || stayed.contains(entry->first))
            continue;
        if (request.newJob && job.sender == request.sender &&
            (job.Forsaken() || job.Dead(now, patience_.deadAfter)))
            own.push_back(entry);
        else if (job.Dead(now, patience_.deadAfter))
            dead.push_back(entry);
    }
    const auto idlestFirst = [](std::vector<Entry>& entries) {
        std::ranges::stable_sort(entries, {},
                                 [](const Entry& entry) { return entry->second.lastActive; });
    };
    idlestFirst(own);
    idlestFirst(dead);
    own.insert(own.end(), dead.begin(), dead.end());
    return own;
}

bool OpenJobs::GiveUp(Entry entry, const std::string& taker, std::string_view why)
{
    Held& job = entry->second;
    const auto silent =
        std::chrono::duration_cast<std::chrono::seconds>(Now() - job.lastActive).count();
    bool removed = false;
    if (job.sender == taker) {
        // Its sender's own: counted with its other lines, as it can repeat this at will.
        removed = DropHalfJob(
            entry->first, job,
            fmt::format("its sender needed its room, lacking this: {}; and of this one {}", why,
                        job.Forsaken() ? "nothing had arrived whole, and a file of it broke off"
                                       : fmt::format("nothing had arrived for {} s", silent)));
    } else {
        // Another's, and always written: every job given up names its own sender and the one it
        // gave way to, whatever either sent before.
        removed = platform::Guarded<bool>(false, [&] { return RemoveJobFolder(entry->first); });
        const std::string given = fmt::format(
            "it gave way to {}, which lacked this: {}; nothing of it had arrived for {} s, and no "
            "file of it was on its way",
            taker, why, silent);
        if (removed || !std::exchange(job.stuckReported, true))
            LogHalfJob(entry->first, job.sender, removed, given);
    }
    if (removed)
        held_.erase(entry);
    return removed;
}

DiskRoom OpenJobs::CheckRoomFor(const RoomOf& roomOf, const std::string& folder,
                                const std::string& sender, const Holding& more, bool asHolder)
{
    const std::scoped_lock guard(mutex_);
    return Admit(
        {.sender = sender, .roomOf = roomOf, .folder = folder, .more = more, .asHolder = asHolder});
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
        if (!held.Still()) {
            ++entry; // something of it is on its way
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
      disk_(platform::FileSystemOf(jobFolder_)),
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
                found->second.lastActive = jobs_.Now();
            }
            throw LastFileCutOff("its connection ended while it waited for the other files of "
                                 "its job");
        }
    }
    try {
        OpenJobs::Held& job = held();
        jobs_.Admit({.sender = job.sender,
                     .roomOf = roomOf,
                     .folder = jobFolder_,
                     .more = Holding::File(announced),
                     .into = jobFolder_});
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
        Promise(announced);
        job.cyclesLeft = LockPatience::Cycles;
        job.lastActive = jobs_.Now();
    } catch (const platform::Error&) {
        // A last file refused lets the job take another.
        if (const auto found = jobs_.held_.find(jobFolder_); last && found != jobs_.held_.end())
            found->second.closing = false;
        throw;
    }
}

void JobWriting::Promise(std::uint64_t left)
{
    std::uint64_t& promised = jobs_.promised_[disk_];
    promised = promised - promised_ + left;
    promised_ = left;
    if (promised == 0)
        jobs_.promised_.erase(disk_);
}

void JobWriting::Received(std::uint64_t total, const DiskRoom& free)
{
    const std::scoped_lock guard(jobs_.mutex_);
    const auto found = jobs_.held_.find(jobFolder_);
    if (found == jobs_.held_.end() || found->second.dropped)
        throw platform::Error(jobFolder_ + " is no longer open for sending");
    // Within what it announced, it takes the room that nobody else was given.
    if (total <= counted_) {
        Promise(counted_ - total);
        return;
    }
    // What has arrived is on the disk already: it counts in the free room, and in what the sender
    // holds. What the other files on their way to the disk announced is theirs, not its.
    Promise(0);
    const std::string& sender = found->second.sender;
    const std::uint64_t more = total - counted_;
    const Holder holder{sender, {.bytes = jobs_.HeldBy(sender).bytes + more}};
    DiskRoom left = free;
    if (const auto promised = jobs_.promised_.find(disk_); promised != jobs_.promised_.end())
        left.bytes -= std::min(left.bytes, promised->second);
    CheckRoom(jobs_.limits_, left, jobFolder_, {}, &holder);
    found->second.bytes += more;
    counted_ = total;
}

JobWriting::~JobWriting()
{
    {
        const std::scoped_lock guard(jobs_.mutex_);
        Promise(0);
        if (const auto found = jobs_.held_.find(jobFolder_); found != jobs_.held_.end()) {
            OpenJobs::Held& job = found->second;
            --job.writers;
            job.lastActive = jobs_.Now();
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
