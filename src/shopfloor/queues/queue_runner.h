// What makes queues work unattended. The ticks come from outside: in the program, one a second.
#pragma once

#include "shopfloor/queues/print_pass.h"

namespace shopfloor::queues {

/// The work of one queue. No failure leaves it: each is logged, and the next job has its turn.
class QueueRunner {
public:
    explicit QueueRunner(Queue& queue);

    Queue& GetQueue() const { return queue_; }

    /// Counts one tick. A queue that neither scans nor prints is never due; any other stays due
    /// until it has had its turn.
    [[nodiscard]] bool IsDue();

    // These do nothing while the context is busy.

    /// One turn: scans the folder and prints the listed jobs, as the queue's modes say.
    void Poll();
    /// Scans now, whatever the modes say.
    void Rescan();
    /// Settles the jobs with which the print engine has finished.
    void TakeCompletions();

    /// No queue takes its turn while the settings of any are being changed.
    bool SettingsOpen = false;

private:
    void RescanQueueFolder();
    void SaveIfModified();

    Queue& queue_;
    PrintPass printing_;
    int dueCountdown_;
    /// The last print pass stopped to wait for the controller, and goes on at its next turn.
    bool resumesPrinting_ = false;
};

/// One tick for the open queues, given in the order of their opening: of those that are due, the
/// first with the lowest priority number takes its turn.
void ProcessNextDueQueue(const std::vector<QueueRunner*>& queues);

} // namespace shopfloor::queues
