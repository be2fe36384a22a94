#include "shopfloor/queues/job_belongings.h"

#include "jobfolders/job_folder.h"
#include "platform/error.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "shopfloor/jobs/job_file.h"

#include <algorithm>
#include <set>

namespace shopfloor::queues {
namespace {

using platform::FileInfo;
using platform::HasExtension;

/// Relative to a job's folder.
using Names = std::set<std::string>;

/// The files in its own folder that a job file names. A job that has been moved finds its files
/// beside itself.
Names NamedFiles(const std::string& jobPath, bool markedOnly)
{
    const std::string folder = platform::FolderOf(jobPath);
    Names names;
    const auto add = [&](const std::string& stored) {
        std::string path = jobs::ResolveRelativePath(stored, jobPath);
        if (!platform::FileExists(path))
            path = platform::JoinPath(folder, platform::FileNameOf(stored));
        if (const auto name = PathBelow(folder, path))
            names.insert(*name);
    };
    try {
        for (const jobs::DrawingRecord& record : jobs::ReadJobFile(jobPath).Drawings) {
            if (record.Drawing.Visible || !markedOnly) {
                add(record.Drawing.FileName);
                add(record.Drawing.PenSetFileName);
            }
        }
    } catch (const platform::Error&) {
        // A file that is no job names nothing.
    }
    return names;
}

bool IsJobFileName(const FileInfo& file)
{
    return HasExtension(file.name, ".JOB") && file.name.find('/') == std::string::npos;
}

bool IsLock(const FileInfo& file)
{
    return HasExtension(file.name, ".lck");
}

/// What the next drawings of a POLL folder are printed with.
bool IsStandingSetting(const FileInfo& file)
{
    return HasExtension(file.name, ".INI") || HasExtension(file.name, ".PEN");
}

bool IsPartOfQueue(const FileInfo& file)
{
    return HasExtension(file.name, QueueExtension) ||
           platform::EqualsNoCase(file.name, QueueSettingsName) ||
           platform::EqualsNoCase(file.name, jobfolders::CounterFileName);
}

/// Pre-processing leaves its vector code beside the source.
bool IsConvertedFrom(const FileInfo& file, const Names& sources)
{
    return HasExtension(file.name, ".JUV") &&
           std::ranges::any_of(sources, [&](const std::string& source) {
               return platform::EqualsNoCase(platform::WithExtension(source, ".JUV"), file.name);
           });
}

bool CameWith(const FileInfo& file, const ListedJob& job)
{
    return std::ranges::any_of(job.arrivedWith, [&](const FileInfo& then) {
        return then.name == file.name && then.size == file.size && then.modified == file.modified;
    });
}

} // namespace

JobBelongings::JobBelongings(const Queue& queue, const ListedJob& job, Scope scope)
    : queue_(queue), folder_(platform::FolderOf(platform::AbsolutePath(job.item.Path)))
{
    const std::string ownName = platform::FileNameOf(platform::AbsolutePath(job.item.Path));
    const bool owned = queue.Owns(job.item.Path);
    const bool inQueueFolder = platform::SamePath(folder_, queue.Folder());
    const bool isPollFolder = IsPollFolder(folder_) && !inQueueFolder;
    const bool whole = scope == Scope::WholeFolder;
    const Files files = ListFiles(folder_, owned && !inQueueFolder ? Depth::Tree : Depth::Flat);

    // What a POLL folder's job did not print stays there, to be taken up again.
    Names named = NamedFiles(job.item.Path, isPollFolder && !whole);
    named.insert(ownName);
    Names ofOtherJobs;
    for (const FileInfo& file : files) {
        if (IsJobFileName(file) && file.name != ownName) {
            ofOtherJobs.insert(file.name);
            ofOtherJobs.merge(NamedFiles(file.path, false));
        }
    }
    ownsFolder_ = owned && !inQueueFolder && ofOtherJobs.empty();

    for (const FileInfo& file : files) {
        const bool isOwn = named.contains(file.name) || IsConvertedFrom(file, named);
        const bool isExtra =
            !inQueueFolder && !IsJobFileName(file) &&
            (whole || !owned || IsLock(file) || (!isPollFolder && CameWith(file, job)));
        if (!isOwn && !isExtra)
            continue;
        if (inQueueFolder && IsPartOfQueue(file))
            continue;
        if (isOwn || !(IsLeftOutOfCopies(file) || IsLock(file)))
            toCopy_.push_back(file);

        const bool stays =
            ofOtherJobs.contains(file.name) || (isPollFolder && IsStandingSetting(file));
        if (owned && !stays && (isOwn || ownsFolder_))
            toDelete_.push_back(file);
    }
    // The job file goes last: drawings left without it would be printed again as loose files.
    std::ranges::stable_partition(toDelete_, std::not_fn(IsJobFileName));
}

JobBelongings::JobBelongings(const Queue& queue, const std::string& folder, bool everything)
    : JobBelongings(queue, folder, ListFiles(folder, Depth::Tree))
{
    if (everything) {
        toCopy_ = toDelete_;
        std::erase_if(toCopy_, IsLock);
    }
}

JobBelongings::JobBelongings(const Queue& queue, const std::string& folder, Files files)
    : queue_(queue), folder_(folder), toDelete_(std::move(files)), ownsFolder_(true)
{
    toCopy_ = WithoutLeftOut(toDelete_);
    std::erase_if(toCopy_, IsLock);
    if (IsPollFolder(folder))
        std::erase_if(toDelete_, IsStandingSetting);
}

std::string JobBelongings::CopyInto(const std::string& queueFolder) const
{
    jobfolders::NewJobFolder target(queueFolder);
    CopyFolderFiles(toCopy_, target.Path(),
                    queue_.Context().WatchCopy(folder_, target.Path()).get());
    target.Commit();
    return target.Path();
}

std::string JobBelongings::CopyJobToSubQueue(std::string_view name) const
{
    const std::string folder = platform::JoinPath(queue_.Folder(), name);
    platform::CreateFolders(folder);
    return CopyInto(folder);
}

bool JobBelongings::Delete() const
{
    if (!DeleteUnchanged(toDelete_))
        return false;
    if (ownsFolder_)
        RemoveSpentFolder(folder_);
    return true;
}

} // namespace shopfloor::queues
