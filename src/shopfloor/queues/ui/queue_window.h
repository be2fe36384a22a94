// The window of one queue, which it owns. The queue works for as long as its window is open.
#pragma once

#include "shopfloor/queues/queue_runner.h"
#include "shopfloor/queues/ui/queue_list.h"
#include "shopfloor/shell/ui/document_window.h"

namespace shopfloor::queues {

class QueueWindow final : public shell::DocumentWindow {
    Q_OBJECT
public:
    QueueWindow(shell::Workspace& workspace, std::unique_ptr<Queue> queue);
    ~QueueWindow() override;

    Queue& GetQueue() const { return *queue_; }
    QueueRunner& Runner() { return runner_; }
    QueueList& List() const { return *list_; }

    /// Runs a command of the operator's, unless other work on a queue is under way. No queue takes
    /// its turn meanwhile. Failures are told.
    void Operate(const std::function<void()>& work);

    std::string Path() const override { return queue_->Path(); }
    platform::ui::Label Title() const override;
    bool IsBusy() const override;
    std::vector<shell::StatusPane> StatusPanes() const override;
    void OnActivated() override { ShowCurrent(); }
    bool ConfirmClose() override;
    QSize sizeHint() const override;
    /// Lists the job files in the queue's job folders that the list does not hold yet: what a
    /// queue keeps in its error or archive queue is shown without waiting for a scan. Failures are
    /// told.
    void ListKeptJobs();

private:
    void ShowCurrent();
    void OnArrival(const QString& path);
    void OnFailure(const QString& path, const QString& reason);

    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

    std::unique_ptr<Queue> queue_;
    QueueRunner runner_;
    QueueListModel model_;
    QueueList* list_;
    /// The last job that was not printed, and why, until the operator turns to the list.
    QString failure_;
};

} // namespace shopfloor::queues
