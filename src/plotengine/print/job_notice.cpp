#include "plotengine/print/job_notice.h"

#include "jobfolders/print_marks.h"
#include "platform/error.h"
#include "platform/file.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "records/printer_options.h"

namespace plotengine {
namespace {

using jobfolders::GivenUpLockName;
using jobfolders::PrintedMarkerName;
using jobfolders::PrintingLockName;

/// The notice's argument says it all, so a folder that cannot be written to does no harm.
std::string MakeMarker(const std::string& folder, std::string_view name)
{
    const std::string path = platform::JoinPath(folder, name);
    static_cast<void>(platform::File::TryOpen(path, platform::OpenMode::OpenAlways));
    return path;
}

} // namespace

NoticeTarget NoticeTarget::Of(const records::PrinterOptions& options)
{
    return {options.NotifyWindow, options.NotifyMessage, options.NotifyItem};
}

void JobNotice::Lock(const std::string& folder, const std::string& jobFolder)
{
    const std::scoped_lock lock(mutex_);
    if (told_ || folder.empty())
        return;
    if (!jobFolder.empty() && std::ranges::find(jobFolders_, jobFolder) == jobFolders_.end())
        jobFolders_.push_back(jobFolder);
    std::string path = MakeMarker(folder, PrintingLockName);
    if (std::ranges::find(locks_, path) == locks_.end())
        locks_.push_back(std::move(path));
}

void JobNotice::Unlock()
{
    const std::scoped_lock lock(mutex_);
    RemoveLocks();
}

void JobNotice::Fail()
{
    const std::scoped_lock lock(mutex_);
    Tell(JobFailed);
}

void JobNotice::Decline(const std::string& folder)
{
    const std::scoped_lock lock(mutex_);
    if (!told_ && !folder.empty())
        MakeMarker(folder, GivenUpLockName);
    Tell(JobFailed);
}

bool JobNotice::IsTold() const
{
    const std::scoped_lock lock(mutex_);
    return told_;
}

void JobNotice::Hold()
{
    const std::scoped_lock lock(mutex_);
    ++holds_;
}

void JobNotice::Release(bool printed)
{
    const std::scoped_lock lock(mutex_);
    if (--holds_ == 0 || !printed)
        Tell(printed ? JobPrinted : JobFailed);
}

void JobNotice::Tell(std::int64_t result)
{
    if (std::exchange(told_, true))
        return;
    // A queue that ends before it reads the notice, or has ended already, finds the word in the
    // job's folder when it opens again; without it, it cannot know that the job came out.
    if (result == JobPrinted) {
        for (const std::string& folder : jobFolders_)
            MakeMarker(folder, PrintedMarkerName);
    }
    RemoveLocks();
    if (!platform::PostMessage(target_.window, {target_.message, result, target_.item}))
        platform::LogWarning("A job has ended, but the queue that sent it is no longer open.");
}

void JobNotice::RemoveLocks()
{
    for (const std::string& path : std::exchange(locks_, {}))
        platform::RemoveFile(path);
}

NoticeHold::NoticeHold(std::shared_ptr<JobNotice> notice) : notice_(std::move(notice))
{
    if (notice_)
        notice_->Hold();
}

NoticeHold& NoticeHold::operator=(NoticeHold other) noexcept
{
    notice_.swap(other.notice_);
    return *this;
}

NoticeHold::~NoticeHold()
{
    if (notice_)
        platform::Guarded([&] { notice_->Release(false); });
}

void NoticeHold::Printed()
{
    if (const std::shared_ptr<JobNotice> notice = std::move(notice_))
        notice->Release(true);
}

NoticeHold JobNotices::Join(NoticeTarget target)
{
    if (target.window == 0)
        return NoticeHold();
    std::erase_if(open_, [](const auto& entry) { return entry.second.expired(); });
    // The hold comes first: after it the notice can no longer be told "printed" behind our back.
    NoticeHold hold(open_[target].lock());
    if (!hold.Notice() || hold.Notice()->IsTold()) {
        hold = NoticeHold(std::make_shared<JobNotice>(target));
        open_[target] = hold.Notice();
    }
    return hold;
}

} // namespace plotengine
