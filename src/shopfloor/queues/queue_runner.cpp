#include "shopfloor/queues/queue_runner.h"

#include "platform/error.h"
#include "platform/messenger.h"
#include "shopfloor/queues/notices.h"
#include "shopfloor/queues/scanners.h"
#include "shopfloor/shell/station.h"

namespace shopfloor::queues {
namespace {

/// On an unattended station, whatever prints with the station's options during a turn prints one
/// set, with each drawing's own copies.
class UnattendedOptions {
public:
    explicit UnattendedOptions(records::PrinterOptions& options)
        : options_(options), before_(options)
    {
        if (!platform::IsUnattended())
            return;
        options.UseCopiesField = true;
        options.UseSetMemory = false;
        options.Sets = 1;
    }
    ~UnattendedOptions()
    {
        options_.UseCopiesField = before_.UseCopiesField;
        options_.UseSetMemory = before_.UseSetMemory;
        options_.Sets = before_.Sets;
    }

private:
    records::PrinterOptions& options_;
    records::PrinterOptions before_;
};

template <class Work>
void Unattended(QueueContext& context, Work work)
{
    if (context.IsBusy())
        return;
    const auto guard = context.QueueOperationGuard();
    const UnattendedOptions options(context.GetStation().Values().Printer);
    const platform::ScopedUnattended unattended;
    platform::Guarded(work);
}

} // namespace

QueueRunner::QueueRunner(Queue& queue)
    : queue_(queue), printing_(queue), dueCountdown_(queue.Settings().PollSeconds)
{
    // The folders that are there already need then wait for only one turn.
    (void)queue.Snapshot().DiffFolderSnapshot(queue.Folder());
}

bool QueueRunner::IsDue()
{
    if (SettingsOpen ||
        !(queue_.Modes().Scan || queue_.Modes().AutoPrint || queue_.Modes().Forward))
        return false;
    dueCountdown_ = std::clamp(dueCountdown_ - 1, 0, queue_.Settings().PollSeconds);
    return dueCountdown_ == 0;
}

void QueueRunner::Poll()
{
    Unattended(queue_.Context(), [&] {
        dueCountdown_ = queue_.Settings().PollSeconds;
        // That turn comes early, and a folder is ready only after a whole quiet interval.
        if (queue_.Modes().Scan && !resumesPrinting_)
            RescanQueueFolder();
        SaveIfModified();
        if (queue_.Modes().AutoPrint)
            resumesPrinting_ = !printing_.PrintListedJobs();
        else if (queue_.Modes().Forward)
            resumesPrinting_ = !printing_.ForwardListedJobs();
        else
            resumesPrinting_ = false;
        if (resumesPrinting_)
            dueCountdown_ = 0;
    });
}

void QueueRunner::Rescan()
{
    Unattended(queue_.Context(), [&] {
        RescanQueueFolder();
        SaveIfModified();
    });
}

void QueueRunner::TakeCompletions()
{
    if (!queue_.HasPendingJobs())
        return;
    Unattended(queue_.Context(), [&] {
        printing_.TakeCompletions();
        SaveIfModified();
    });
}

void QueueRunner::RescanQueueFolder()
{
    queue_.Observer().Scanning();
    const std::size_t listed = queue_.Jobs().size();
    const auto ready = queue_.Snapshot().DiffFolderSnapshot(queue_.Folder());
    if (!ready.empty())
        queue_.Observer().FoundFolders();
    for (const FolderSnapshotEntry& entry : ready) {
        // The folders before it may have taken a long time.
        if (entry.IsQuiet())
            ProcessReadyFolder(queue_, entry.folder.path);
        else
            queue_.Snapshot().Forget(entry.folder.name);
    }
    if (queue_.Jobs().size() > listed)
        SendQueueNotice(queue_, QueueEvent::NewJobs);
}

/// A queue whose file cannot be written still prints.
void QueueRunner::SaveIfModified()
{
    if (queue_.IsModified())
        platform::Guarded([&] { queue_.Save(); });
}

void ProcessNextDueQueue(const std::vector<QueueRunner*>& queues)
{
    if (std::ranges::any_of(queues, &QueueRunner::SettingsOpen))
        return;
    for (QueueRunner* queue : queues)
        queue->TakeCompletions();
    if (queues.empty() || platform::Guarded(false, IsHandOffPending))
        return;

    const auto priority = [](const QueueRunner* runner) {
        return runner->GetQueue().Settings().Priority;
    };
    QueueRunner* chosen = nullptr;
    for (QueueRunner* queue : queues) {
        if (queue->IsDue() && (!chosen || priority(queue) < priority(chosen)))
            chosen = queue;
    }
    if (chosen)
        chosen->Poll();
}

} // namespace shopfloor::queues
