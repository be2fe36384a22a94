#include "shopfloor/queues/queue.h"

#include "platform/error.h"
#include "platform/messenger.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "records/layout.h"
#include "shopfloor/jobs/job_file.h"
#include "uistrings/common.h"
#include "uistrings/queues.h"

#include <algorithm>

namespace shopfloor::queues {
namespace {

QueueFile Load(const std::string& path)
{
    try {
        return ReadQueueFile(platform::ReadFile(path));
    } catch (const platform::Error& failure) {
        throw platform::Error(msg::FailedToOpenDocument(path + "\n" + failure.what()));
    }
}

std::optional<jobs::JobFile> TryReadJob(const std::string& path)
{
    try {
        return jobs::ReadJobFile(path);
    } catch (const platform::Error&) {
        return std::nullopt;
    }
}

QueueItem ItemOfFile(const std::string& path)
{
    if (path.size() >= records::PathWidth)
        throw platform::Error(fmt::format("The path {} is too long for a queue's list.", path));

    QueueItem item;
    item.Path = path;
    item.FileTime = FileTimeOf(path);
    const platform::Bytes marker = platform::ReadFileHead(path, sizeof QueueFileMarker);
    if (IsQueueFile(marker)) {
        item.Status = ItemStatus::QueueLink;
        item.DrawingCount = static_cast<std::uint32_t>(Load(path).Items.size());
    } else if (jobs::IsJobFile(marker)) {
        const jobs::JobFile file = jobs::ReadJobFile(path);
        ReadJobHeaderIntoItem(file, item);
        // The note goes with the job file, into whichever queue lists it.
        item.Note = file.Blocks.Header.ReimbursableReason;
    } else {
        throw platform::Error(msg::NotAJobOrQueue(path));
    }
    return item;
}

/// When the job was listed is not stored, but it was no sooner than its file was written.
void ForgetLaterArrivals(ListedJob& job)
{
    const auto jobFile = platform::GetFileInfo(job.item.Path);
    std::erase_if(job.arrivedWith, [&](const platform::FileInfo& file) {
        return !jobFile || file.modified > jobFile->modified;
    });
}

} // namespace

Queue::Queue(QueueContext& context, const std::string& path)
    : context_(context), path_(platform::AbsolutePath(path)), folder_(platform::FolderOf(path_))
{
    QueueFile file = Load(path_);
    for (const platform::Message& warning : file.Warnings)
        platform::Tell({warning.number, warning.text + "\n" + path_});
    modes_ = file.Modes;
    widths_ = file.Widths;
    settings_ = LoadQueueSettings(context.GetStation(), folder_);
    for (QueueItem& item : file.Items)
        ForgetLaterArrivals(InsertQueueItem(std::move(item)));
    modified_ = false;
}

std::string Queue::Name() const
{
    return platform::StemOf(path_);
}

bool Queue::IsMainQueue() const
{
    return !IsSubQueueName(Name());
}

bool Queue::Owns(const std::string& file) const
{
    const auto below = PathBelow(folder_, file);
    return below && !IsSubQueueName(below->substr(0, below->find('/')));
}

void Queue::SetModes(const QueueModes& modes)
{
    modified_ |= std::exchange(modes_, modes) != modes;
}

void Queue::SetWidths(const ColumnWidths& widths)
{
    modified_ |= std::exchange(widths_, widths) != widths;
}

void Queue::SetSettings(const QueueSettings& settings)
{
    SaveQueueSettings(settings, folder_);
    settings_ = settings;
    if (IsMainQueue())
        context_.Announce(ShareRecord(), settings_.EnableBroadcast);
}

void Queue::Announce(bool open) const
{
    if (IsMainQueue() && settings_.EnableBroadcast)
        context_.Announce(ShareRecord(), open);
}

records::QueueShareRecord Queue::ShareRecord() const
{
    const auto cut = [](const std::string& text, std::size_t width) {
        return std::string(platform::CutUtf8(text, width - 1));
    };
    records::QueueShareRecord share;
    share.Folder = folder_;
    share.Name = cut(Name(), 30);
    share.Flags = static_cast<std::uint32_t>(settings_.DefaultPrinter);
    share.Level1Password = cut(settings_.SendPassword, records::QueueShareRecord::PasswordWidth);
    share.Level2Password = cut(settings_.ViewPassword, records::QueueShareRecord::PasswordWidth);
    share.Level3Password = cut(settings_.ConfigPassword, records::QueueShareRecord::PasswordWidth);
    return share;
}

void Queue::WriteTo(const std::string& path) const
{
    QueueFile file{modes_, widths_};
    for (const auto& job : jobs_)
        file.Items.push_back(job->item);
    try {
        platform::ReplaceFile(path, WriteQueueFile(file, snapshot_.Entries()));
    } catch (const platform::Error& failure) {
        throw platform::Error(msg::FailedToSaveDocument(failure.what()), failure.Code());
    }
}

void Queue::Save()
{
    WriteTo(path_);
    modified_ = false;
    Announce(true);
}

void Queue::SaveAs(const std::string& path)
{
    const std::string absolute = platform::AbsolutePath(path);
    const std::string folder = platform::FolderOf(absolute);
    WriteTo(absolute);
    if (folder != folder_) {
        settings_ = LoadQueueSettings(context_.GetStation(), folder);
        snapshot_ = {};
    }
    const records::QueueShareRecord before = ShareRecord();
    path_ = absolute;
    folder_ = folder;
    modified_ = false;
    if (before.Name != ShareRecord().Name && IsMainQueue() && settings_.EnableBroadcast)
        context_.Announce(before, false);
    Announce(true);
}

ListedJob* Queue::Find(ItemId id) const
{
    const std::size_t index = IndexOf(id);
    return index == End ? nullptr : jobs_[index].get();
}

std::size_t Queue::IndexOf(ItemId id) const
{
    const auto found = std::ranges::find(jobs_, id, &ListedJob::id);
    return found == jobs_.end() ? End : static_cast<std::size_t>(found - jobs_.begin());
}

bool Queue::Lists(const std::string& jobPath) const
{
    const std::string name = platform::FileNameOf(jobPath);
    return std::ranges::any_of(jobs_, [&](const auto& job) {
        return platform::EndsWithNoCase(job->item.Path, name) &&
               platform::SamePath(job->item.Path, jobPath);
    });
}

bool Queue::HasPendingJobs() const
{
    return std::ranges::any_of(jobs_, [](const auto& job) { return job->item.Pending; });
}

ListedJob& Queue::AddQueueItem(const std::string& path, std::size_t index)
{
    return InsertQueueItem(ItemOfFile(platform::AbsolutePath(path)), index);
}

ListedJob& Queue::InsertQueueItem(QueueItem item, std::size_t index)
{
    const std::string beside = platform::JoinPath(folder_, platform::FileNameOf(item.Path));
    if (!platform::FileExists(item.Path) && platform::FileExists(beside))
        item.Path = beside;

    auto job = std::make_unique<ListedJob>(ListedJob{++lastId_, std::move(item)});
    if (const auto file = TryReadJob(job->item.Path))
        job->area = SummariseArea(*file);
    if (Owns(job->item.Path))
        platform::Guarded(
            [&] { job->arrivedWith = ListFiles(platform::FolderOf(job->item.Path)); });

    index = std::min(index, jobs_.size());
    Observer().Inserting(index);
    ListedJob& inserted =
        **jobs_.insert(jobs_.begin() + static_cast<std::ptrdiff_t>(index), std::move(job));
    modified_ = true;
    Observer().Inserted();
    return inserted;
}

void Queue::DeleteQueueItem(ItemId id)
{
    const std::size_t index = IndexOf(id);
    if (index == End)
        return;
    Observer().Removing(index);
    jobs_.erase(jobs_.begin() + static_cast<std::ptrdiff_t>(index));
    modified_ = true;
    Observer().Removed();
}

void Queue::MoveItem(ItemId id, std::size_t index)
{
    const auto from = std::ranges::find(jobs_, id, &ListedJob::id);
    if (from == jobs_.end())
        return;
    const auto to = jobs_.begin() + static_cast<std::ptrdiff_t>(std::min(index, jobs_.size()));
    Observer().Reordering();
    if (from < to)
        std::rotate(from, from + 1, to);
    else
        std::rotate(to, from, from + 1);
    modified_ = true;
    Observer().Reordered();
}

void Queue::Sort(const std::function<bool(const QueueItem&, const QueueItem&)>& before)
{
    Observer().Reordering();
    std::ranges::stable_sort(jobs_, before, &ListedJob::item);
    modified_ = true;
    Observer().Reordered();
}

void Queue::ItemChanged(const ListedJob& job)
{
    modified_ = true;
    Observer().Changed(IndexOf(job.id));
}

bool Queue::RefreshItemFromJobFile(ListedJob& job)
{
    const auto file = TryReadJob(job.item.Path);
    if (!file)
        return false;
    const QueueItem before = job.item;
    ReadJobHeaderIntoItem(*file, job.item);
    job.item.FileTime = FileTimeOf(job.item.Path);
    job.area = SummariseArea(*file);
    if (job.item != before)
        ItemChanged(job);
    return true;
}

void CreateQueueFile(const std::string& path, const QueueModes& modes)
{
    platform::ReplaceFile(path, WriteQueueFile({modes}, {}));
}

std::string EnsureSubQueue(const Queue& queue, std::string_view name)
{
    const std::string folder = platform::JoinPath(queue.Folder(), name);
    const std::string path =
        platform::JoinPath(folder, platform::WithExtension(name, QueueExtension));
    platform::CreateFolders(folder);
    if (!platform::FileExists(path))
        CreateQueueFile(path, {.NoFlash = true, .Scan = true});
    return platform::AbsolutePath(path);
}

} // namespace shopfloor::queues
