#include "shopfloor/queues/job_transfer.h"

#include "jobfolders/job_folder.h"
#include "platform/error.h"
#include "platform/file.h"
#include "platform/messenger.h"
#include "platform/paths.h"
#include "platform/split_archive.h"
#include "platform/text.h"
#include "platform/zip_archive.h"
#include "records/layout.h"
#include "shopfloor/queues/archives.h"
#include "shopfloor/queues/job_belongings.h"
#include "uistrings/common.h"
#include "uistrings/queues.h"

namespace shopfloor::queues {
namespace {

void RequireIdle(const ListedJob& job)
{
    if (job.item.Pending)
        throw platform::Error(
            fmt::format("{} is being printed, or its files are being put away.", job.item.Path));
}

JobBelongings BelongingsOf(const Queue& queue, const ListedJob& job)
{
    if (job.item.Status == ItemStatus::QueueLink)
        throw platform::Error(fmt::format("{} is a queue, not a job.", job.item.Path));
    if (!platform::FileExists(job.item.Path))
        throw platform::Error(msg::CannotOpenFile(job.item.Path));
    return {queue, job, JobBelongings::Scope::WholeFolder};
}

std::string Copy(const JobBelongings& files, const ListedJob& job, const std::string& queueFolder)
{
    return platform::JoinPath(files.CopyInto(queueFolder), platform::FileNameOf(job.item.Path));
}

void RequireDeleted(bool deleted, const ListedJob& job)
{
    if (!deleted)
        throw platform::Error(fmt::format("The files of {} cannot be deleted.", job.item.Path));
}

bool IsUsableZip(const std::string& path)
{
    try {
        (void)platform::ALReadDir(path);
        return true;
    } catch (const platform::Error& failure) {
        const platform::Answer answer =
            platform::Show({.message = msg::AskDeleteBadArchive(path, failure.what()),
                            .buttons = platform::Buttons::YesNo,
                            .icon = platform::Icon::Warning,
                            .defaultButton = 1});
        if (answer == platform::Answer::Yes && !platform::RemoveFile(path))
            platform::Tell(msg::ArchiveNotDeleted(path));
        return false;
    }
}

} // namespace

std::string CopyJobToQueue(const Queue& queue, const ListedJob& job, const std::string& queueFolder)
{
    return Copy(BelongingsOf(queue, job), job, queueFolder);
}

std::string MoveJobToQueue(Queue& queue, const ListedJob& job, const std::string& queueFolder,
                           const std::function<bool()>& mayDelete)
{
    RequireIdle(job);
    const JobBelongings files = BelongingsOf(queue, job);
    std::string copy = Copy(files, job, queueFolder);
    if (!queue.Owns(job.item.Path) || !mayDelete || mayDelete()) {
        RequireDeleted(files.Delete(), job);
        queue.DeleteQueueItem(job.id);
    }
    return copy;
}

void DeleteListedJob(Queue& queue, const ListedJob& job)
{
    RequireIdle(job);
    const std::string& path = job.item.Path;
    if (job.item.Status != ItemStatus::QueueLink && platform::FileExists(path))
        RequireDeleted(
            queue.Owns(path) ? BelongingsOf(queue, job).Delete() : platform::RemoveFile(path), job);
    queue.DeleteQueueItem(job.id);
}

std::string RenamedPath(const ListedJob& job, const std::string& name)
{
    std::string file(platform::Trim(name));
    if (file.empty() || platform::FileNameOf(file) != file)
        throw platform::Error("A job's name cannot be empty, or hold a folder or a drive.");
    const std::string extension = platform::ExtensionOf(job.item.Path);
    if (!platform::HasExtension(file, extension))
        file += extension;

    std::string path = platform::JoinPath(platform::FolderOf(job.item.Path), file);
    if (path.size() >= records::PathWidth)
        throw platform::Error(msg::InvalidFileName(path));
    return path;
}

void RenameListedJob(Queue& queue, ListedJob& job, const std::string& path)
{
    RequireIdle(job);
    platform::MoveFile(job.item.Path, path, platform::IfExists::Fail);
    job.item.Path = path;
    queue.ItemChanged(job);
}

void ImportArchive(const Queue& queue, const std::string& path)
{
    QueueContext& context = queue.Context();
    const auto scratch = platform::TemporaryPath::NewFolder();
    const std::string archive =
        platform::HasExtension(path, ".spl")
            ? platform::JoinArchive(path, scratch.Path(), context.WatchJoining().get())
            : path;
    if (archive == path && !IsUsableZip(path))
        return;

    jobfolders::NewJobFolder folder(queue.Folder());
    RaiseUnpackedFiles(ExtractJobArchive(archive, folder.Path(), context.WatchUnpacking().get()),
                       folder.Path());
    folder.Commit();
}

void ImportFromDisk(const Queue& queue, const std::string& folder,
                    const std::function<bool()>& hasNextDisk)
{
    jobfolders::NewJobFolder target(queue.Folder());
    do {
        CopyFolderFiles(WithoutLeftOut(ListFiles(folder)), target.Path(),
                        queue.Context().WatchCopy(folder, target.Path()).get());
    } while (hasNextDisk());
    target.Commit();
}

} // namespace shopfloor::queues
