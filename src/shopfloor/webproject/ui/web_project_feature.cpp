#include "shopfloor/webproject/ui/web_project_feature.h"

#include "platform/error.h"
#include "platform/files.h"
#include "platform/messenger.h"
#include "shopfloor/jobs/ui/job_window.h"
#include "shopfloor/queues/ui/queue_window.h"
#include "shopfloor/settings/queue_list.h"
#include "shopfloor/shell/station.h"
#include "shopfloor/shell/ui/workspace.h"
#include "uistrings/webproject.h"

#include <QCoreApplication>

namespace shopfloor::webproject {
namespace {

namespace ui = platform::ui;

/// The operator's text for a failure: a blank line and what went wrong.
std::string Reason(const std::exception& failure)
{
    return std::string("\n\n") + failure.what();
}

/// A job's archive was made for its publish alone; a drawing's file is the drawing.
void DropArchive(TransferMode mode, const std::string& path)
{
    if (mode != TransferMode::PublishFile)
        platform::Guarded([&] { platform::RemoveFile(path); });
}

} // namespace

WebProjectFeature& WebProjectFeature::Of(shell::Workspace& workspace)
{
    auto* feature = workspace.findChild<WebProjectFeature*>({}, Qt::FindDirectChildrenOnly);
    return feature ? *feature : *new WebProjectFeature(workspace);
}

WebProjectFeature::WebProjectFeature(shell::Workspace& workspace)
    : QObject(&workspace), workspace_(workspace)
{
    connect(&workspace, &shell::Workspace::DocumentAdded, this,
            [this](shell::DocumentWindow* document) {
                if (auto* job = dynamic_cast<jobs::JobWindow*>(document))
                    AddCommands(*job);
                else if (auto* queue = dynamic_cast<queues::QueueWindow*>(document))
                    AddCommands(*queue);
            });
}

WebProjectFeature::~WebProjectFeature()
{
    // The workers use the servers, which go after them.
    workers_.clear();
    servers_.Release();
}

void WebProjectFeature::AddCommands(jobs::JobWindow& window)
{
    window.Commands().Add({.id = cmd::FetchIntoJob,
                           .text = "Add from &Web Project...",
                           .hint = "Fetch files from the web project and add them to the job",
                           .run = [this, &window] { (void)StartFetch(window); },
                           .enabled = [&window] { return window.CanChange(); }});
    window.Commands().Add({.id = cmd::PublishDrawing,
                           .text = "Publish to Web Pro&ject",
                           .hint = "Store the current drawing's file in the web project",
                           .run =
                               [this, &window] {
                                   if (const records::Image* drawing = window.GetJob().Current())
                                       (void)StartPublish(TransferMode::PublishFile,
                                                          drawing->FileName);
                               },
                           .enabled = [&window] { return window.GetJob().Current() != nullptr; }});
    shell::DocumentBars& bars = window.Bars();
    bars.menus.push_back({"&File", {ui::Separator, cmd::FetchIntoJob}});
    for (shell::DocumentBars::Menu& menu : bars.menus) {
        if (menu.title == ui::Label("&Drawing")) {
            menu.items.push_back(cmd::PublishDrawing);
            break;
        }
    }
}

void WebProjectFeature::AddCommands(queues::QueueWindow& window)
{
    const auto fetch = [this, &window] { (void)StartFetch(window); };
    ui::Command command{.id = cmd::FetchIntoQueue,
                        .text = "Fetch from &Web Project...",
                        .hint = "Fetch jobs from the web project into new folders of the queue",
                        .run = fetch};
    window.Commands().Add(command);
    // The older id of the same command, which the menus no longer show.
    command.id = cmd::FetchIntoJob;
    window.Commands().Add(command);
    window.Bars().menus.push_back({"&File", {ui::Separator, cmd::FetchIntoQueue}});
}

StartResult WebProjectFeature::Start(Work work)
{
    if (!servers_.Ensure())
        return StartResult::NoServers;
    platform::Ptr<IKesterlySession> session = servers_.Session();
    platform::Ptr<IKesterlyTransfer> transfer = servers_.Transfer();
    // The threads of earlier transfers are joined once they have ended.
    std::erase_if(workers_, [](const Worker& worker) { return worker.done.load(); });
    Worker& worker = workers_.emplace_back();
    try {
        worker.thread = std::jthread([this, &worker, work = std::move(work), session, transfer] {
            std::function<void()> finish = work(*session, *transfer);
            // Queued: the GUI thread runs it, and not at all once this feature is gone.
            QMetaObject::invokeMethod(this, std::move(finish), Qt::QueuedConnection);
            worker.done = true;
        });
    } catch (const std::exception&) {
        workers_.pop_back();
        platform::Tell(msg::TransferNotStarted);
        return StartResult::NotStarted;
    }
    return StartResult::Started;
}

StartResult WebProjectFeature::StartFetch(jobs::JobWindow& window)
{
    QPointer<jobs::JobWindow> owner(&window);
    return Start(
        [this, owner](IKesterlySession&, IKesterlyTransfer& transfer) -> std::function<void()> {
            try {
                std::vector<std::string> files = FetchFiles(transfer);
                return [this, owner, files = std::move(files)] {
                    // A window that was closed meanwhile wants nothing any more.
                    if (owner) {
                        owner->GetJob().AddFileList(files);
                        owner->RefreshDrawings();
                    }
                    emit TransferEnded(true);
                };
            } catch (const std::exception& failure) {
                return [this, reason = Reason(failure)] {
                    platform::Tell(msg::FetchFailed(reason));
                    emit TransferEnded(false);
                };
            }
        });
}

StartResult WebProjectFeature::StartFetch(queues::QueueWindow& window)
{
    QPointer<queues::QueueWindow> owner(&window);
    return Start([this, owner, folder = window.GetQueue().Folder()](
                     IKesterlySession&, IKesterlyTransfer& transfer) -> std::function<void()> {
        try {
            // Each folder is whole before its lock goes, so the queue may take it at once.
            (void)FetchIntoQueue(FetchFiles(transfer), folder);
            return [this, owner] {
                if (owner)
                    owner->Runner().Rescan();
                emit TransferEnded(true);
            };
        } catch (const std::exception& failure) {
            return [this, owner, reason = Reason(failure)] {
                platform::Tell(msg::FetchFailed(reason));
                if (owner)
                    owner->Runner().Rescan();
                emit TransferEnded(false);
            };
        }
    });
}

StartResult WebProjectFeature::StartPublish(TransferMode mode, const std::string& path,
                                            const std::string& target,
                                            std::function<void()> published)
{
    const StartResult started =
        Start([this, mode, path, target, published = std::move(published)](
                  IKesterlySession& session, IKesterlyTransfer& transfer) -> std::function<void()> {
            std::function<void()> finish;
            try {
                std::string project = target;
                if (mode == TransferMode::PublishArchiveToProject)
                    PublishToProject(session, path, target);
                else
                    project = PublishThroughTransfer(session, transfer, path);
                finish = [this, project, published] {
                    (void)AddKesterlyHistory(project);
                    // What went out is booked, also when its window has closed meanwhile.
                    if (published)
                        published();
                    emit TransferEnded(true);
                };
            } catch (const std::exception& failure) {
                finish = [this, reason = Reason(failure)] {
                    platform::Tell(msg::PublishFailed(reason));
                    emit TransferEnded(false);
                };
            }
            DropArchive(mode, path);
            return finish;
        });
    // Nothing will answer for an archive whose publish did not start.
    if (started != StartResult::Started)
        DropArchive(mode, path);
    return started;
}

int WebProjectFeature::AddKesterlyHistory(const std::string& project)
{
    shell::Station& station = workspace_.GetStation();
    KesterlyHistory& history = station.Values().Kesterly;
    const int index = webproject::AddKesterlyHistory(history, project);
    // 0 is also the newest entry found again; storing it once more changes nothing.
    if (index == 0) {
        SaveKesterlyHistory(station.Tree(), history);
        station.Config().Keep();
    }
    return index;
}

void WebProjectFeature::WaitForTransfers()
{
    workers_.clear();
    QCoreApplication::sendPostedEvents(this);
}

} // namespace shopfloor::webproject
