#include "shopfloor/sending/ui/send_feature.h"

#include "platform/error.h"
#include "platform/messenger.h"
#include "platform/paths.h"
#include "platform/station.h"
#include "platform/text.h"
#include "platform/ui/label.h"
#include "platform/ui/modal.h"
#include "shopfloor/delivery/job_package.h"
#include "shopfloor/delivery/ui/deliver_command.h"
#include "shopfloor/jobs/ui/job_command_ids.h"
#include "shopfloor/jobs/ui/job_feature.h"
#include "shopfloor/jobs/ui/job_window.h"
#include "shopfloor/output/ui/job_printing.h"
#include "shopfloor/output/ui/print_feature.h"
#include "shopfloor/queues/queue_settings.h"
#include "shopfloor/queues/ui/queue_feature.h"
#include "shopfloor/queues/ui/queue_list.h"
#include "shopfloor/queues/ui/queue_window.h"
#include "shopfloor/sending/remote_sites.h"
#include "shopfloor/sending/send_record.h"
#include "shopfloor/sending/ui/remote_sites_dialog.h"
#include "shopfloor/sending/ui/send_dialog.h"
#include "shopfloor/sending/ui/send_ids.h"
#include "shopfloor/sending/ui/transfer_wait_dialog.h"
#include "shopfloor/settings/contact_defaults.h"
#include "shopfloor/settings/queue_list.h"
#include "shopfloor/shell/mail_session.h"
#include "shopfloor/shell/station.h"
#include "shopfloor/shell/ui/progress_dialogs.h"
#include "shopfloor/shell/ui/small_dialogs.h"
#include "shopfloor/shell/ui/status_animation.h"
#include "shopfloor/shell/ui/workspace.h"
#include "shopfloor/webproject/ui/web_project_feature.h"
#include "shopfloor/workorders/ui/work_order_feature.h"
#include "uistrings/sending.h"

#include <QMenu>

namespace shopfloor::sending {
namespace {

namespace ui = platform::ui;

const std::string SuppressKey = "QUEUE/ADMIN/SUPPRESS";

shell::ArchiveWork WorkOf(SendStage stage)
{
    switch (stage) {
    case SendStage::Pack: return shell::ArchiveWork::PackJob;
    case SendStage::WriteZip: return shell::ArchiveWork::WriteZip;
    case SendStage::Split: return shell::ArchiveWork::Split;
    }
    return shell::ArchiveWork::WriteZip;
}

/// The layered-document pre-processing is off while a send collects the job's files.
class PreprocessingOff {
public:
    explicit PreprocessingOff(shell::Station& station)
        : mode_(station.Values().General.PreprocessMode), was_(std::exchange(mode_, false))
    {}
    PreprocessingOff(const PreprocessingOff&) = delete;
    PreprocessingOff& operator=(const PreprocessingOff&) = delete;
    ~PreprocessingOff() { mode_ = was_; }

private:
    bool& mode_;
    bool was_;
};

} // namespace

std::string DriveDestination(char drive)
{
    return std::string(1, drive) + ":\\";
}

SendFeature& SendFeature::Of(shell::Workspace& workspace)
{
    auto* feature = workspace.findChild<SendFeature*>({}, Qt::FindDirectChildrenOnly);
    return feature ? *feature : *new SendFeature(workspace);
}

SendFeature::SendFeature(shell::Workspace& workspace)
    : QObject(&workspace), workspace_(workspace), stations_(workspace)
{
    PrintToStation = [this](jobs::JobWindow& window, int command) {
        stations_.PrintToStation(window, command);
    };
    output::PrintFeature::Of(workspace).Hooks(records::Destination::LanStation).print =
        [this](output::JobPrinting& printing) {
            stations_.PrintToRememberedStation(printing.Window());
        };
    InstallQueueHooks();
    connect(&workspace, &shell::Workspace::DocumentAdded, this,
            [this](shell::DocumentWindow* document) {
                if (auto* window = dynamic_cast<jobs::JobWindow*>(document))
                    AddCommands(*window);
                else if (auto* queue = dynamic_cast<queues::QueueWindow*>(document))
                    AddQueueCommands(*queue);
            });
    FillOutOrderForm = [this](jobs::JobWindow& window, const std::string& destination,
                              const PendingSend& pending, int command) {
        ShowOrderForm(window, destination, pending, command);
    };
    workorders::ui::WorkOrderFeature::Of(workspace).SendJob = [this](jobs::JobWindow& window,
                                                                     int command) {
        PendingSend pending = pending_.contains(&window) ? pending_.at(&window) : PendingSend();
        pending.code = static_cast<SendCode>(workorders::ui::OrderFormOf(window).Mode());
        SendJob(window, pending, command);
    };
    queues::QueueFeature::Of(workspace).SendMenu = [this](queues::QueueWindow& window) {
        return QueueSendMenu(window);
    };
    jobs::JobFeature::Of(workspace).SendMenu = [this](jobs::JobWindow& window) {
        return SendMenu(window);
    };
    workspace.OnRecent(shell::RecentList::SendJobs, [this](const std::string& path) {
        if (auto* window = dynamic_cast<jobs::JobWindow*>(workspace_.Active()))
            SendToRecentQueue(*window, path);
        else
            throw platform::Error("Open the job to send first.");
    });
}

JobSender SendFeature::Sender()
{
    JobSender sender(workspace_.GetStation(), programs_);
    shell::Station& station = workspace_.GetStation();
    sender.WatchStage = [&station](SendStage stage) {
        auto window =
            std::make_unique<shell::ArchiveProgress>(station.LongOperations(), WorkOf(stage));
        StageWatch watch{
            .packed = [shown = window.get()](std::uint64_t file, std::uint64_t earlier) {
                shown->SetPackedSizes(file, earlier);
            }};
        watch.progress = std::move(window);
        return watch;
    };
    sender.TransferStarted = [this] { workspace_.PlayAnimationClip(shell::Clip::Announcing); };
    return sender;
}

void SendFeature::AddCommands(jobs::JobWindow& window)
{
    AddStationCommands(window);
    ui::CommandTable& commands = window.Commands();
    commands.Add({.id = cmd::RemoteSites,
                  .text = "Remote &Sites...",
                  .hint = "See the remote sites, and add their servers to those that are asked",
                  .run = [this, &window] { ShowRemoteSites(window); }});
    const auto idle = [&window] { return window.CanChange() && !window.GetJob().IsEmpty(); };
    commands.Add({.id = cmd::PublishJobToWebProject,
                  .text = "Web Pro&ject",
                  .hint = "Publish the job with its files to the newest web project",
                  .run = [this, &window] { ChooseSendDestination(window, 1); },
                  .enabled = idle});
    commands.Add({.id = cmd::SendJob,
                  .text = "Sen&d Job...",
                  .icon = "send",
                  .hint = "Send the job to a queue, a drive or a transfer method",
                  .run = [this, &window] { ChooseSendDestination(window, 0); },
                  .enabled = idle});
    commands.Add({.id = cmd::MailJob,
                  .text = "&E-mail Job...",
                  .hint = "Mail the job with its files",
                  .run = [this, &window] { SendByEmail(window); },
                  .enabled =
                      [&window, idle] {
                          return idle() &&
                                 shell::CMapiSession(window.GetStation().Tree()).HasComposer();
                      }});
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        commands.Add({.id = cmd::SendToFirstDrive + (letter - 'A'),
                      .text = ui::ToQt(DriveDestination(letter)),
                      .run = [this, &window, letter] { SendToDrive(window, letter); },
                      .enabled = idle});
    }
    for (int queue = 0; queue < static_cast<int>(QueueValues::MaxQueues); ++queue) {
        commands.Add(
            {.id = cmd::SendToFirstQueue + queue,
             .text = ui::ToQt(fmt::format("Queue {}", queue + 1)),
             .run = [this, &window, queue] { SendToQueue(window, queue); },
             .enabled =
                 [this, idle, queue] {
                     return idle() &&
                            queue < static_cast<int>(
                                        workspace_.GetStation().Values().Queues.QueueList.size());
                 }});
    }
}

bool SendFeature::HasMarkedDrawing(jobs::JobWindow& window) const
{
    for (const records::Image* drawing : window.GetJob().AllDrawings()) {
        if (drawing->Visible)
            return true;
    }
    platform::Tell(msg::NothingMarked);
    return false;
}

bool SendFeature::MaySendTo(jobs::JobWindow& window, const std::string& queueFolder)
{
    const queues::QueueSettings settings =
        queues::LoadQueueSettings(workspace_.GetStation(), queueFolder);
    return shell::CheckQueueAdministration(&window, queueFolder, settings.SendPassword);
}

PendingSend SendFeature::NewPending(SendCode code) const
{
    const WorkingValues& values = workspace_.GetStation().Values();
    PendingSend pending{.code = code,
                        .method = static_cast<std::size_t>(std::max(values.Transfer.LastScript, 0)),
                        .queues = values.Queues.QueueList,
                        .queue = std::max(values.Queues.LastQueue, 0)};
    return pending;
}

void SendFeature::Confirm(jobs::JobWindow& window, const std::string& destination,
                          const PendingSend& pending)
{
    const auto formAndSend = [&] { FillOutOrderForm(window, destination, pending, -1); };
    shell::Station& station = workspace_.GetStation();
    if (!station.Tree().GetSettingBool(SuppressKey)) {
        formAndSend();
        return;
    }
    queues::QueueContext& queues = queues::QueueFeature::Of(workspace_).Context();
    if (queues.IsOperationRunning()) {
        platform::Tell(msg::QueueIsWorking, platform::Icon::Information);
        return;
    }
    const auto guard = queues.QueueOperationGuard();
    formAndSend();
}

void SendFeature::ShowOrderForm(jobs::JobWindow& window, const std::string& destination,
                                const PendingSend& pending, int command)
{
    if (!pending_.contains(&window))
        connect(&window, &QObject::destroyed, this,
                [this, gone = &window] { pending_.erase(gone); });
    pending_[&window] = pending;
    workorders::JobOrderForm& form = workorders::ui::OrderFormOf(window);
    form.SetMode(static_cast<workorders::SendCode>(pending.code));
    (void)form.FillOutOrderForm(destination, command);
}

void SendFeature::ChooseSendDestination(jobs::JobWindow& window, int mode)
{
    shell::Station& station = workspace_.GetStation();
    const PreprocessingOff preprocessing(station);
    if (!HasMarkedDrawing(window))
        return;
    if (mode == 1) {
        Confirm(window, {}, NewPending(SendCode::WebProjectNew));
        return;
    }

    CSendJobDlg dialog(station, &window);
    if (ui::RunModal(dialog) != QDialog::Accepted || dialog.Code() == SendCode::Cancelled)
        return;
    PendingSend pending = NewPending(Normalised(dialog.Code()));
    pending.drive = dialog.DriveLetter();
    pending.method = static_cast<std::size_t>(std::max(dialog.MethodIndex(), 0));
    pending.queue = std::max(dialog.QueueIndex(), 0);

    std::string destination;
    if (pending.code == SendCode::Queue) {
        if (pending.queue >= static_cast<int>(pending.queues.size()))
            return;
        destination = QueueFolderOf(pending.queues[pending.queue].Path);
        if (!MaySendTo(window, destination))
            return;
    } else if (pending.code == SendCode::TransferProgram) {
        destination = station.Values().Transfer.TransferMethodTable[pending.method].Name;
    } else {
        destination = DriveDestination(pending.drive);
    }
    Confirm(window, destination, pending);
}

void SendFeature::SendJob(jobs::JobWindow& window, const PendingSend& pending, int command)
{
    shell::Station& station = workspace_.GetStation();
    jobs::Job& job = window.GetJob();
    // New jobs take this one's order from now on, whether or not the send goes through.
    if (IsSend(pending.code))
        TakeJobContactDefaults(station.Config(), job.Header);
    if (command >= cmd::FirstStationCommand && command <= cmd::LastStationCommand) {
        if (PrintToStation)
            PrintToStation(window, command);
        return;
    }
    const PreprocessingOff preprocessing(station);
    switch (Normalised(pending.code)) {
    case SendCode::Queue:
        // As the queue list names it, so that a send from the recent list finds it there.
        if (CopyJobToDestination(window, pending))
            station.Recent(shell::RecentList::SendJobs).Add(pending.queues[pending.queue].Path);
        break;
    case SendCode::Email:
        (void)Sender().SendJobByEmail(job, shell::CMapiSession(station.Tree()));
        break;
    // The order form has been filled already: it must not be offered again.
    case SendCode::DefaultPrinter:
        workorders::ui::PrintByCommand(window, cmd::PrintSystemPrinter);
        break;
    case SendCode::PrintByCommand: workorders::ui::PrintByCommand(window, command); break;
    case SendCode::TransferProgram:
    case SendCode::DriveA:
    case SendCode::DriveB:
    case SendCode::OtherDrive: {
        JobSender sender = Sender();
        window.WhileBusy([&] {
            (void)sender.SendViaModemProgram(job, pending.code, pending.drive, pending.method);
        });
        break;
    }
    case SendCode::WebProjectNew:
    case SendCode::WebProjectUpdate: PublishJob(window, pending.code); break;
    default: break;
    }
}

void SendFeature::PublishJob(jobs::JobWindow& window, SendCode code)
{
    jobs::Job& job = window.GetJob();
    const auto archive = Sender().PackageForWebProject(job);
    if (!archive)
        return;
    const auto mode = code == SendCode::WebProjectNew
                          ? webproject::TransferMode::PublishArchive
                          : webproject::TransferMode::PublishArchiveToProject;
    // An update goes into the project that was used last, when the history still has it.
    std::string target;
    if (mode == webproject::TransferMode::PublishArchiveToProject) {
        const KesterlyHistory& history = workspace_.GetStation().Values().Kesterly;
        if (history.LastProject >= 0 &&
            history.LastProject < static_cast<int>(history.Projects.size()))
            target = history.Projects[static_cast<std::size_t>(history.LastProject)];
    }
    // Only a publish that the web project confirms is recorded, whether or not its window is
    // still open by then.
    (void)webproject::WebProjectFeature::Of(workspace_)
        .StartPublish(mode, *archive, target,
                      RecordSendLater(workspace_.GetStation(), job,
                                      {ledgerdb::JobKind::WebProject, logs::EntryKind::Emailed}));
}

bool SendFeature::CopyJobToDestination(jobs::JobWindow& window, const PendingSend& pending)
{
    if (pending.queue < 0 || pending.queue >= static_cast<int>(pending.queues.size()))
        return false;
    const std::string folder = QueueFolderOf(pending.queues[pending.queue].Path);
    return delivery::DeliverJob(window, folder, [&] {
        RecordSend(workspace_.GetStation(), window.GetJob(),
                   {ledgerdb::JobKind::Transfer, logs::EntryKind::Delivered});
    });
}

void SendFeature::SendToQueue(jobs::JobWindow& window, int queueIndex)
{
    if (!HasMarkedDrawing(window))
        return;
    PendingSend pending = NewPending(SendCode::Queue);
    if (queueIndex < 0 || queueIndex >= static_cast<int>(pending.queues.size()))
        return;
    pending.queue = queueIndex;
    const std::string folder = QueueFolderOf(pending.queues[queueIndex].Path);
    if (MaySendTo(window, folder))
        Confirm(window, folder, pending);
}

void SendFeature::SendToDrive(jobs::JobWindow& window, char drive)
{
    if (!HasMarkedDrawing(window))
        return;
    const char letter = platform::ToUpper(drive);
    PendingSend pending = NewPending(letter == 'A'   ? SendCode::DriveA
                                     : letter == 'B' ? SendCode::DriveB
                                                     : SendCode::OtherDrive);
    pending.drive = letter;
    Confirm(window, DriveDestination(letter), pending);
}

void SendFeature::SendByMethod(jobs::JobWindow& window, std::size_t method)
{
    if (!HasMarkedDrawing(window))
        return;
    const TransferValues& transfer = workspace_.GetStation().Values().Transfer;
    if (method >= transfer.MethodCount())
        return;
    PendingSend pending = NewPending(SendCode::TransferProgram);
    pending.method = method;
    Confirm(window, transfer.TransferMethodTable[method].Name, pending);
}

void SendFeature::SendToRemoteSite(jobs::JobWindow& window, const std::string& site)
{
    if (!HasMarkedDrawing(window))
        return;
    Confirm(window, site, NewPending(SendCode::TransferProgram));
}

void SendFeature::SendToRecentQueue(jobs::JobWindow& window, const std::string& path)
{
    if (!HasMarkedDrawing(window))
        return;
    shell::Station& station = workspace_.GetStation();
    const int index = station.AddQueueToRecentList(path);
    // The send dialog offers it first from now on, also after a kill.
    station.Values().Queues.LastQueue = index;
    SaveQueueList(station.Tree(), station.Values());
    station.Config().Keep();
    SendToQueue(window, index);
}

void SendFeature::SendByEmail(jobs::JobWindow& window)
{
    if (!HasMarkedDrawing(window))
        return;
    Confirm(window, window.GetJob().Header.EmailAddress, NewPending(SendCode::Email));
}

ui::MenuItems SendFeature::SendMenu(jobs::JobWindow& window)
{
    const auto drives = ui::DynamicItems([&window](QMenu& menu) {
        for (const char letter : SendDriveLetters())
            menu.addAction(window.Commands().Action(cmd::SendToFirstDrive + (letter - 'A')));
    });
    const auto queueLines = ui::DynamicItems([this, &window](QMenu& menu) {
        const auto& queues = workspace_.GetStation().Values().Queues.QueueList;
        for (std::size_t index = 0; index < queues.size(); ++index) {
            QAction* line =
                window.Commands().Action(cmd::SendToFirstQueue + static_cast<int>(index));
            line->setText(
                ui::ToQt(queues[index].Name + " (" + QueueFolderOf(queues[index].Path) + ")")
                    .replace("&", "&&"));
            menu.addAction(line);
        }
    });
    const auto sites = ui::DynamicItems([this, &window](QMenu& menu) {
        menu.addAction(window.Commands().Action(cmd::RemoteSites));
        menu.addSeparator();
        for (const RemoteSite& site : ReadRemoteSites()) {
            const std::string text =
                site.description.empty() ? site.name : site.name + " - " + site.description;
            ui::AddMenuLine(menu, ui::ToQt(platform::Split(text, '\r').front()).replace("&", "&&"),
                            [this, &window, name = site.name] { SendToRemoteSite(window, name); })
                ->setEnabled(window.CanChange());
        }
    });
    return {ui::SubMenu("&Drive", {drives}), ui::SubMenu("&Queue", {queueLines}),
            ui::SubMenu("&Remote Site", {sites}), cmd::PublishJobToWebProject};
}

void SendFeature::SendSelectedJobs(queues::QueueWindow& window,
                                   const std::function<void(jobs::JobWindow&)>& send)
{
    std::vector<std::string> paths;
    for (const queues::ItemId id : window.List().Selection()) {
        if (const queues::ListedJob* job = window.GetQueue().Find(id))
            paths.push_back(job->item.Path);
    }
    for (const std::string& path : paths) {
        // A window that the operator has open stays, with whatever is changed in it.
        const bool wasOpen = workspace_.Find(path) != nullptr;
        auto* job = dynamic_cast<jobs::JobWindow*>(workspace_.Open(path));
        if (!job)
            continue;
        send(*job);
        if (!wasOpen)
            workspace_.Close(*job);
    }
}

void SendFeature::AddQueueCommands(queues::QueueWindow& window)
{
    // The current job chooses where it goes in its own window, which stays open for it.
    window.Commands().Add({.id = cmd::SendJob,
                           .text = "Send to a Queue, Drive o&r Method...",
                           .icon = "send",
                           .hint = "Send the current job to a queue, a drive or a transfer method",
                           .run =
                               [this, &window] {
                                   if (auto* job = dynamic_cast<jobs::JobWindow*>(workspace_.Open(
                                           std::string(window.List().Current()->item.Path))))
                                       ChooseSendDestination(*job, 0);
                               },
                           .enabled =
                               [&window] {
                                   return window.List().Current() &&
                                          !window.GetQueue().Context().IsBusy();
                               }});
}

ui::MenuItems SendFeature::QueueSendMenu(queues::QueueWindow& window)
{
    const auto drives = ui::DynamicItems([this, &window](QMenu& menu) {
        for (const char letter : SendDriveLetters()) {
            ui::AddMenuLine(menu, ui::ToQt(DriveDestination(letter)), [this, &window, letter] {
                SendSelectedJobs(window, [&](jobs::JobWindow& job) { SendToDrive(job, letter); });
            });
        }
    });
    const auto methods = ui::DynamicItems([this, &window](QMenu& menu) {
        const TransferValues& transfer = workspace_.GetStation().Values().Transfer;
        for (std::size_t index = 0; index < transfer.MethodCount(); ++index) {
            const TransferMethod& method = transfer.TransferMethodTable[index];
            const std::string text =
                method.ScriptName.empty() ? method.Name : method.Name + " - " + method.ScriptName;
            ui::AddMenuLine(menu, ui::ToQt(text).replace("&", "&&"), [this, &window, index] {
                SendSelectedJobs(window, [&](jobs::JobWindow& job) { SendByMethod(job, index); });
            });
        }
    });
    return {cmd::SendJob, ui::SubMenu("Send to &Drive", {drives}),
            ui::SubMenu("&Transfer", {methods})};
}

void SendFeature::AddStationCommands(jobs::JobWindow& window)
{
    ui::CommandTable& commands = window.Commands();
    shell::Station& station = workspace_.GetStation();
    const auto usable = [&window, &station](int index) {
        if (!station.Lan() || !window.CanChange() || window.GetJob().IsEmpty())
            return false;
        const auto stations = station.Lan()->Stations();
        return index <= static_cast<int>(stations.size()) &&
               records::StationRecord::IsAddress(stations[index - 1].Address);
    };
    for (int index = 1; index < 100; ++index) {
        for (const int first : {cmd::FirstStationCommand, cmd::FirstStationSendCommand}) {
            const int id = first + index;
            commands.Add({.id = id,
                          .text = ui::ToQt(fmt::format("Station {}", index)),
                          .run =
                              [this, &window, id] {
                                  if (!HasMarkedDrawing(window))
                                      return;
                                  FillOutOrderForm(window, msg::StationFormCaption().text,
                                                   NewPending(SendCode::PrintByCommand), id);
                              },
                          .enabled = [usable, index] { return usable(index); }});
        }
    }
    // The stations' queues, as the LAN link hears them; the list ends at the first empty entry.
    window.Bars().menus.push_back(
        {"&File",
         {ui::SubMenu("Print on &Station", {ui::DynamicItems([&window, &station](QMenu& menu) {
                          if (!station.Lan())
                              return;
                          int index = 0;
                          const auto stations = station.Lan()->Stations();
                          const auto rivals = station.Lan()->Rivals(stations.size());
                          for (const records::StationRecord& entry : stations) {
                              ++index;
                              if (entry.Address <= records::StationRecord::SenderAddress)
                                  break;
                              QAction* line =
                                  window.Commands().Action(cmd::FirstStationSendCommand + index);
                              const std::string text =
                                  shell::StationQueueLine(entry, rivals[index - 1]);
                              line->setText(ui::ToQt(text).replace("&", "&&"));
                              menu.addAction(line);
                          }
                      })})}});
}

void SendFeature::ShowRemoteSites(jobs::JobWindow& window)
{
    const shell::LanLink* lan = workspace_.GetStation().Lan();
    RemoteSiteCalls calls;
    if (lan) {
        calls.addPollAddress = [lan](const std::string& address, bool remember) {
            (void)lan->AddPollAddress(address, remember);
        };
        calls.requestList = [lan](const std::string& folder) { (void)lan->RequestWebList(folder); };
    }
    CRemoteSitesDlg dialog(std::move(calls), &window);
    ui::RunModal(dialog);
}

void SendFeature::InstallQueueHooks()
{
    queues::QueueContext& context = queues::QueueFeature::Of(workspace_).Context();
    context.Forward = [this](const std::string& jobPath) { return ForwardJob(jobPath); };
    context.IsTransferRunning = [this] { return programs_.AnyRunning(); };
}

queues::QueueContext::Forwarded SendFeature::ForwardJob(const std::string& jobPath)
{
    using Forwarded = queues::QueueContext::Forwarded;
    shell::Station& station = workspace_.GetStation();
    const std::size_t method =
        static_cast<std::size_t>(std::max(station.Values().Transfer.LastScript, 0));
    CTransferWaitDlg waiting(jobPath, &workspace_);
    if (!waiting.WaitWhile([this] { return programs_.AnyRunning(); }))
        return Forwarded::NotSent;
    try {
        jobs::Job job(jobs::JobFeature::Of(workspace_).Context());
        job.Open(jobPath);
        if (!Sender().SendViaModemProgram(job, SendCode::TransferProgram, 'C', method))
            return Forwarded::NotSent;
    } catch (const platform::Error& failure) {
        platform::Tell(failure.GetMessage());
        return Forwarded::NotSent;
    }
    // Without an archive the program reads the job's own files: they stay until it has ended.
    return waiting.WaitWhile([this, method] { return programs_.IsRunning(method); })
               ? Forwarded::Sent
               : Forwarded::Reading;
}

} // namespace shopfloor::sending
