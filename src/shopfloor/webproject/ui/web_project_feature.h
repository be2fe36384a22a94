// The web project in the main program: fetching its files into a job or a queue, and publishing
// a drawing to it. Each transfer runs in a thread of its own, so that the windows go on working;
// what it brings is handed to the GUI thread, which changes the job, the queue and the history.
#pragma once

#include "shopfloor/jobs/ui/job_command_ids.h"
#include "shopfloor/webproject/transfers.h"

#include <QObject>
#include <QPointer>

#include <atomic>
#include <functional>
#include <list>
#include <thread>

namespace shopfloor::jobs {
class JobWindow;
}

namespace shopfloor::queues {
class QueueWindow;
}

namespace shopfloor::shell {
class Workspace;
}

namespace shopfloor::webproject {

namespace cmd {
enum : int {
    FetchIntoJob = 2004,    ///< In a job window.
    FetchIntoQueue = 33171, ///< In a queue window, which also answers 2004.
    PublishDrawing = shopfloor::cmd::PublishFileToWebProject, ///< The current drawing's file.
};
}

/// How a transfer is started, and what its worker does.
enum class TransferMode : int {
    FetchIntoJob = 0,
    FetchIntoQueue = 1,
    PublishFile = 3,
    PublishArchive = 4,         ///< Into the session's newest project.
    PublishArchiveToProject = 5 ///< Into a chosen project, through the session alone.
};

/// What a start answers.
enum class StartResult : int { Started = 0, NoServers = -1, NotStarted = -2 };

class WebProjectFeature final : public QObject {
    Q_OBJECT
public:
    /// The workspace's one, which the first call installs.
    static WebProjectFeature& Of(shell::Workspace& workspace);
    ~WebProjectFeature() override;

    /// Fetches into the window's job, or into new numbered folders of the window's queue.
    StartResult StartFetch(jobs::JobWindow& window);
    StartResult StartFetch(queues::QueueWindow& window);
    /// Publishes a file. `published` runs on the GUI thread once the web project has stored it,
    /// and only then, whether or not the window that asked is still open. A job's archive (the
    /// archive modes) is made for its publish, and is deleted once the web project has answered,
    /// or at once when the publish does not start.
    StartResult StartPublish(TransferMode mode, const std::string& path,
                             const std::string& target = {}, std::function<void()> published = {});

    /// Adds a project to the history, and stores the history when it changed.
    int AddKesterlyHistory(const std::string& project);
    /// Waits for the transfers under way; what they bring is handed over as usual.
    void WaitForTransfers();

signals:
    /// On the GUI thread, once a transfer's results have been taken in.
    void TransferEnded(bool succeeded);

private:
    explicit WebProjectFeature(shell::Workspace& workspace);

    void AddCommands(jobs::JobWindow& window);
    void AddCommands(queues::QueueWindow& window);
    /// Runs `work` with the servers in a thread of its own, and what it gives on the GUI thread.
    using Work = std::function<std::function<void()>(IKesterlySession&, IKesterlyTransfer&)>;
    StartResult Start(Work work);

    /// A transfer's thread, which says when it has handed its results over.
    struct Worker {
        std::atomic<bool> done = false;
        std::jthread thread;
    };

    shell::Workspace& workspace_;
    TransferServers servers_;
    std::list<Worker> workers_;
};

} // namespace shopfloor::webproject
