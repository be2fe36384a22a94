// Queues in the main program: their kind of document, the frame's commands that make and open
// them, and the timer that gives them their turns.
#pragma once

#include "shopfloor/queues/queue_context.h"

#include <QObject>

namespace shopfloor::shell {
class DocumentWindow;
class Workspace;
} // namespace shopfloor::shell

namespace shopfloor::queues {

class QueueFeature final : public QObject {
    Q_OBJECT
public:
    /// The workspace's one, which the first call installs.
    static QueueFeature& Of(shell::Workspace& workspace);

    QueueContext& Context() { return context_; }

    /// What the timer does once a second.
    void Tick();

private:
    explicit QueueFeature(shell::Workspace& workspace);

    void ShowProgressInWindows();
    void AddFrameCommands();
    std::unique_ptr<shell::DocumentWindow> Open(const std::string& path);
    void OnQueueNew();

    shell::Workspace& workspace_;
    QueueContext context_;
};

} // namespace shopfloor::queues
