// How a queue knows that a job folder is complete: it compares one scan of its folder with the
// last.
#pragma once

#include "platform/files.h"

namespace shopfloor::queues {

/// What the last scan found of a folder. The queue file stores the numbers.
namespace change {
inline constexpr int None = 0;
inline constexpr int Content = 0x01;
inline constexpr int WriteTime = 0x04;
inline constexpr int New = 0x08;
} // namespace change

struct FolderSnapshotEntry {
    platform::FileInfo folder;
    int changes = change::None;
    /// Its files and those of its sub-folders, as they were when it was last looked into.
    std::vector<platform::FileInfo> files{};
    bool setAside = false;

    /// The folder is not locked, and still holds exactly `files`.
    [[nodiscard]] bool IsQuiet() const;
};

class FolderSnapshot {
public:
    /// Scans again, and gives the folders that have become ready, by name: those that were new or
    /// changing, and in which nothing has changed since the scan before. A standing folder (see
    /// queue_folders.h) is ready again at every second scan.
    [[nodiscard]] std::vector<FolderSnapshotEntry>
    DiffFolderSnapshot(const std::string& queueFolder);

    /// The folder is not ready again before it changes, though it be a standing one: what could not
    /// be cleared out of it must not be taken up again and again.
    void SetAside(const std::string& folder);
    /// The folder counts as new at the next scan.
    void Forget(const std::string& name);

    const std::vector<FolderSnapshotEntry>& Entries() const { return entries_; }

private:
    std::vector<FolderSnapshotEntry> entries_;
};

} // namespace shopfloor::queues
