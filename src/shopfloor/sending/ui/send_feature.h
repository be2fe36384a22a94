// Sending in the main program: the send dialog, the order form that every send passes, and the
// dispatch of the chosen send; the job window's send commands and submenus, and the recent sends.
#pragma once

#include "platform/ui/command_table.h"
#include "shopfloor/queues/queue_context.h"
#include "shopfloor/sending/job_sender.h"
#include "shopfloor/sending/ui/station_printing.h"
#include "shopfloor/settings/working_values.h"

#include <QObject>

#include <map>
#include <optional>

namespace shopfloor::jobs {
class JobWindow;
}

namespace shopfloor::queues {
class QueueWindow;
}

namespace shopfloor::shell {
class CMapiSession;
class Workspace;
} // namespace shopfloor::shell

namespace shopfloor::sending {

/// What a job window is about to send, from the moment a destination is chosen until it is sent.
struct PendingSend {
    SendCode code = SendCode::None;
    char drive = 'C';
    std::size_t method = 0;
    /// The send queue list: the station's queues as they were when the destination was chosen.
    std::vector<QueueEntry> queues{};
    int queue = 0;
};

class SendFeature final : public QObject {
    Q_OBJECT
public:
    /// Shows the job's order form with the destination; a confirmed form carries the send out
    /// through `SendJob`, a cancelled one sends nothing. `command` is that of a print on a station.
    using OrderForm = std::function<void(jobs::JobWindow&, const std::string& destination,
                                         const PendingSend& pending, int command)>;

    /// The workspace's one, which the first call installs.
    static SendFeature& Of(shell::Workspace& workspace);

    /// The work-order library's form; a test may put another in its place.
    OrderForm FillOutOrderForm;
    /// Runs a print command of a station in the 36000s that a confirmed order form names.
    std::function<void(jobs::JobWindow&, int command)> PrintToStation;

    /// Mode 0 shows the send dialog; mode 1 publishes the job to the web project.
    void ChooseSendDestination(jobs::JobWindow& window, int mode);
    /// Runs what `pending` says; `command` goes on to the print commands of codes 27 and 28.
    void SendJob(jobs::JobWindow& window, const PendingSend& pending, int command);
    /// Into a numbered folder of the queue; recorded only when the job arrived whole.
    bool CopyJobToDestination(jobs::JobWindow& window, const PendingSend& pending);

    /// To a queue of the station's list, a drive or a transfer method, through the order form and,
    /// for a queue, after its send password. What the popups and the recent list do.
    void SendToQueue(jobs::JobWindow& window, int queueIndex);
    void SendToDrive(jobs::JobWindow& window, char drive);
    void SendByMethod(jobs::JobWindow& window, std::size_t method);
    /// By the current method, with the site named as the destination.
    void SendToRemoteSite(jobs::JobWindow& window, const std::string& site);
    void SendToRecentQueue(jobs::JobWindow& window, const std::string& path);
    void SendByEmail(jobs::JobWindow& window);

    /// The send submenu of the grid: drives, queues and remote sites.
    [[nodiscard]] platform::ui::MenuItems SendMenu(jobs::JobWindow& window);
    /// The queue window's submenus, which send each selected job: to a drive, or by a method.
    [[nodiscard]] platform::ui::MenuItems QueueSendMenu(queues::QueueWindow& window);

    [[nodiscard]] JobSender Sender();

private:
    explicit SendFeature(shell::Workspace& workspace);

    void AddCommands(jobs::JobWindow& window);
    void AddStationCommands(jobs::JobWindow& window);
    void AddQueueCommands(queues::QueueWindow& window);
    void InstallQueueHooks();
    /// Forward mode: sends a queued job by the current transfer method, waiting for the program.
    queues::QueueContext::Forwarded ForwardJob(const std::string& jobPath);
    void ShowRemoteSites(jobs::JobWindow& window);
    /// Packs the job and hands it to the web project: a new project, or one to choose.
    void PublishJob(jobs::JobWindow& window, SendCode code);
    void ShowOrderForm(jobs::JobWindow& window, const std::string& destination,
                       const PendingSend& pending, int command);
    [[nodiscard]] bool HasMarkedDrawing(jobs::JobWindow& window) const;
    /// The send password of the queue in the station's list. False, after the prompt, for a wrong
    /// one.
    [[nodiscard]] bool MaySendTo(jobs::JobWindow& window, const std::string& queueFolder);
    /// Through the order form, unless a queue is working and the station is to wait for it.
    void Confirm(jobs::JobWindow& window, const std::string& destination,
                 const PendingSend& pending);
    PendingSend NewPending(SendCode code) const;
    /// Hands each selected job to `send` in a window, which is closed again unless it was open.
    void SendSelectedJobs(queues::QueueWindow& window,
                          const std::function<void(jobs::JobWindow&)>& send);

    shell::Workspace& workspace_;
    TransferPrograms programs_;
    StationPrinting stations_;
    /// What each window's order form is filled for, until it is confirmed.
    std::map<const jobs::JobWindow*, PendingSend> pending_;
};

/// The drive text that the order form shows.
[[nodiscard]] std::string DriveDestination(char drive);

} // namespace shopfloor::sending
