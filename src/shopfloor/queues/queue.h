// A queue as a document: its file, its settings and its list of jobs. `QueueRunner` makes it work.
#pragma once

#include "shopfloor/queues/folder_snapshot.h"
#include "shopfloor/queues/queue_context.h"
#include "shopfloor/queues/queue_file.h"
#include "shopfloor/queues/queue_folders.h"
#include "shopfloor/queues/queue_settings.h"

namespace shopfloor::queues {

/// Names a listed job for as long as the queue is open, also to the print engine.
using ItemId = std::uint32_t;

struct ListedJob {
    ItemId id = 0;
    QueueItem item;
    QueueAreaSummary area{};
    /// What lay in its folder when it was listed. What came later is no part of the job.
    Files arrivedWith{};
};

class QueueObserver {
public:
    virtual void Inserting(std::size_t /*index*/) {}
    virtual void Inserted() {}
    virtual void Removing(std::size_t /*index*/) {}
    virtual void Removed() {}
    virtual void Changed(std::size_t /*index*/) {}
    virtual void Reordering() {}
    virtual void Reordered() {}
    /// A scan has begun, has found folders that are ready, and has listed a job of one.
    virtual void Scanning() {}
    virtual void FoundFolders() {}
    virtual void Arrived(const ListedJob&) {}
    /// The job in `path` was not printed, for `reason`; what is kept of it is in the error queue.
    virtual void Failed(const std::string& /*path*/, const std::string& /*reason*/) {}

protected:
    ~QueueObserver() = default;
};

class Queue {
public:
    using JobList = std::vector<std::unique_ptr<ListedJob>>;
    static constexpr std::size_t End = SIZE_MAX;

    /// Reads the queue file and the settings. Throws when it cannot be read, or is no queue file.
    Queue(QueueContext& context, const std::string& path);
    Queue(const Queue&) = delete;
    Queue& operator=(const Queue&) = delete;

    QueueContext& Context() const { return context_; }
    const std::string& Path() const { return path_; }
    const std::string& Folder() const { return folder_; }
    [[nodiscard]] std::string Name() const;
    /// Not the error or archive queue of another.
    [[nodiscard]] bool IsMainQueue() const;
    /// The file lies in the queue's folder, and not in a sub-queue: the queue may delete it.
    [[nodiscard]] bool Owns(const std::string& file) const;

    const QueueModes& Modes() const { return modes_; }
    void SetModes(const QueueModes& modes);
    const ColumnWidths& Widths() const { return widths_; }
    void SetWidths(const ColumnWidths& widths);
    const QueueSettings& Settings() const { return settings_; }
    /// Saves them too; when that throws, the old ones hold.
    void SetSettings(const QueueSettings& settings);
    FolderSnapshot& Snapshot() { return snapshot_; }

    bool IsModified() const { return modified_; }
    void Save();
    /// From now on the queue watches the folder of `path`, with the settings that it has there.
    void SaveAs(const std::string& path);

    const JobList& Jobs() const { return jobs_; }
    /// Null, and `End`, for a job that has left the list.
    [[nodiscard]] ListedJob* Find(ItemId id) const;
    [[nodiscard]] std::size_t IndexOf(ItemId id) const;
    [[nodiscard]] bool Lists(const std::string& jobPath) const;
    [[nodiscard]] bool HasPendingJobs() const;

    /// Lists a job file, or another queue's file as a link. Throws for any other.
    ListedJob& AddQueueItem(const std::string& path, std::size_t index = End);
    ListedJob& InsertQueueItem(QueueItem item, std::size_t index = End);
    /// Only from the list.
    void DeleteQueueItem(ItemId id);
    /// To the place in front of the job that is now at `index`.
    void MoveItem(ItemId id, std::size_t index);
    void Sort(const std::function<bool(const QueueItem&, const QueueItem&)>& before);
    /// Call it after changing a job's `item`.
    void ItemChanged(const ListedJob& job);
    /// False, with the item as it was, when its file is no readable job.
    bool RefreshItemFromJobFile(ListedJob& job);

    /// Tells the other stations of a main queue that its settings share, or with `open` false that
    /// it has closed.
    void Announce(bool open) const;
    /// The queue as the other stations are told of it.
    [[nodiscard]] records::QueueShareRecord ShareRecord() const;

    void SetObserver(QueueObserver* observer) { observer_ = observer; }
    QueueObserver& Observer() { return observer_ ? *observer_ : nobody_; }

private:
    struct Nobody final : QueueObserver {};

    void WriteTo(const std::string& path) const;

    QueueContext& context_;
    std::string path_;
    std::string folder_;
    QueueModes modes_;
    ColumnWidths widths_{};
    QueueSettings settings_;
    FolderSnapshot snapshot_;
    JobList jobs_;
    ItemId lastId_ = 0;
    bool modified_ = false;
    QueueObserver* observer_ = nullptr;
    Nobody nobody_;
};

/// Writes the file of an empty queue.
void CreateQueueFile(const std::string& path, const QueueModes& modes);

/// The queue file of the error or the archive queue, made with its folder when it is missing.
[[nodiscard]] std::string EnsureSubQueue(const Queue& queue, std::string_view name);

} // namespace shopfloor::queues
