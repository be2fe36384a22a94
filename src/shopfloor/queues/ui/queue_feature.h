// Queues in the main program: their kind of document, the frame's commands that make and open
// them, and the timer that gives them their turns.
#pragma once

#include "shopfloor/queues/queue_context.h"

#include "platform/ui/command_table.h"

#include <QObject>

namespace shopfloor::shell {
class DocumentWindow;
class Workspace;
} // namespace shopfloor::shell

namespace shopfloor::queues {

class QueueWindow;

class QueueFeature final : public QObject {
    Q_OBJECT
public:
    /// The workspace's one, which the first call installs.
    static QueueFeature& Of(shell::Workspace& workspace);

    QueueContext& Context() { return context_; }

    /// Set by sending: the lines of the popup's submenus that send the selected jobs, each
    /// opened in a window of its own, to a drive or a transfer method.
    std::function<std::vector<platform::ui::MenuItem>(QueueWindow&)> SendMenu;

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
