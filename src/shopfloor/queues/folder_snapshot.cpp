#include "shopfloor/queues/folder_snapshot.h"

#include "jobfolders/job_folder.h"
#include "platform/error.h"
#include "shopfloor/queues/queue_folders.h"

#include <map>

namespace shopfloor::queues {
namespace {

using platform::FileInfo;

/// What cannot be listed counts as empty, and so as new when it can be listed again.
template <class List>
std::vector<FileInfo> OrNothing(List list)
{
    return platform::Guarded(std::vector<FileInfo>(), list);
}

/// A link is none: the queue would write and delete outside its own folder.
bool IsJobFolder(const FileInfo& folder)
{
    return !folder.hidden && !folder.isLink && !IsSubQueueName(folder.name);
}

void AppendEverything(std::vector<FileInfo>& files, const std::string& folder)
{
    for (FileInfo& entry : platform::ListFolder(folder)) {
        if (entry.isFolder && !entry.isLink)
            AppendEverything(files, entry.path);
        else if (!entry.isFolder)
            files.push_back(std::move(entry));
    }
}

/// Dot files too, though the queue neither prints nor moves them: many senders write each file
/// under a dot name and give it its own name when it is whole.
std::vector<FileInfo> FilesBelow(const FileInfo& folder)
{
    return OrNothing([&] {
        std::vector<FileInfo> files;
        AppendEverything(files, folder.path);
        return files;
    });
}

int ChangesSince(const FolderSnapshotEntry* before, const FileInfo& folder)
{
    if (!before)
        return change::New;
    if (before->folder.modified != folder.modified)
        return change::WriteTime;
    if (before->changes != change::None)
        return before->IsQuiet() ? change::None : change::Content;
    return IsStandingFolder(folder.path) && !before->setAside ? change::Content : change::None;
}

} // namespace

bool FolderSnapshotEntry::IsQuiet() const
{
    return !jobfolders::IsLocked(folder.path) && FilesBelow(folder) == files;
}

std::vector<FolderSnapshotEntry> FolderSnapshot::DiffFolderSnapshot(const std::string& queueFolder)
{
    std::map<std::string_view, const FolderSnapshotEntry*> previous;
    for (const FolderSnapshotEntry& entry : entries_)
        previous[entry.folder.name] = &entry;

    std::vector<FolderSnapshotEntry> next;
    std::vector<FolderSnapshotEntry> ready;
    for (const FileInfo& folder : OrNothing(
             [&] { return platform::ListFolder(queueFolder, "*", platform::Listing::Folders); })) {
        if (!IsJobFolder(folder))
            continue;
        const auto found = previous.find(folder.name);
        const FolderSnapshotEntry* before = found == previous.end() ? nullptr : found->second;

        FolderSnapshotEntry& entry =
            next.emplace_back(FolderSnapshotEntry{folder, ChangesSince(before, folder)});
        if (entry.changes != change::None)
            entry.files = FilesBelow(folder);
        else if (before->changes != change::None)
            ready.push_back({folder, change::None, before->files});
        else
            entry.setAside = before->setAside;
    }
    entries_ = std::move(next);
    return ready;
}

void FolderSnapshot::SetAside(const std::string& folder)
{
    for (FolderSnapshotEntry& entry : entries_) {
        if (entry.folder.path != folder)
            continue;
        entry.setAside = true;
        // What the queue itself did to it is no change.
        entry.folder = platform::GetFileInfo(folder).value_or(entry.folder);
    }
}

void FolderSnapshot::Forget(const std::string& name)
{
    std::erase_if(entries_, [&](const auto& entry) { return entry.folder.name == name; });
}

} // namespace shopfloor::queues
