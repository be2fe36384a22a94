#include "shopfloor/queues/ui/queue_feature.h"

#include "platform/error.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/station.h"
#include "platform/ui/boxes.h"
#include "shopfloor/import/ui/import_feature.h"
#include "shopfloor/jobs/ui/job_feature.h"
#include "shopfloor/output/ui/print_feature.h"
#include "shopfloor/queues/ui/new_queue_wizard.h"
#include "shopfloor/queues/ui/queue_commands.h"
#include "shopfloor/queues/ui/queue_window.h"
#include "shopfloor/shell/station.h"
#include "shopfloor/shell/ui/progress_dialogs.h"
#include "shopfloor/shell/ui/small_dialogs.h"
#include "shopfloor/shell/ui/station_prompts.h"
#include "shopfloor/shell/ui/workspace.h"

#include <QTimer>
#include <fmt/format.h>

namespace shopfloor::queues {
namespace {

namespace ui = platform::ui;

constexpr std::chrono::seconds TickPeriod{1};
const std::string IncomingQueue = R"(D:\INCOMING\INCOMING.Q)";

std::string NoIncomingQueue()
{
    const std::string drive = platform::DriveFolder('D');
    const std::string remedy =
        platform::FolderExists(drive)
            ? "File > New Queue... makes it: choose drive D: and the folder INCOMING."
            : fmt::format(
                  "Drive D: of this station is the folder {}. Make that folder, or a link to "
                  "the disk that is to hold the queue; then File > New Queue... makes it "
                  "on drive D:, in the folder INCOMING.",
                  drive);
    return fmt::format("There is no incoming queue: {} does not exist. {}", IncomingQueue, remedy);
}

} // namespace

QueueFeature& QueueFeature::Of(shell::Workspace& workspace)
{
    auto* feature = workspace.findChild<QueueFeature*>({}, Qt::FindDirectChildrenOnly);
    return feature ? *feature : *new QueueFeature(workspace);
}

QueueFeature::QueueFeature(shell::Workspace& workspace)
    : QObject(&workspace),
      workspace_(workspace),
      context_(workspace.GetStation(), jobs::JobFeature::Of(workspace).Context(),
               importing::ImportFeature::Of(workspace).Importer(),
               [&workspace](jobs::Job& job, const output::PrintRequest& request) {
                   return output::PrintFeature::Of(workspace).Service().Print(job, request);
               })
{
    context_.StationRequest = [&printing = output::PrintFeature::Of(workspace)] {
        return printing.Service().RequestFor(printing.Selected());
    };
    ShowProgressInWindows();

    workspace.Register({.type = shell::DocumentType::Queue,
                        .name = "Queue",
                        .icon = "queue",
                        .extension = std::string(QueueExtension),
                        .marker = QueueFileMarker,
                        .recent = shell::RecentList::Queues,
                        .create =
                            [this] {
                                OnQueueNew(); // The wizard opens the window itself.
                                return nullptr;
                            },
                        .open = [this](const std::string& path) { return Open(path); }});
    AddFrameCommands();

    auto* timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, &QueueFeature::Tick);
    timer->start(TickPeriod);
}

void QueueFeature::ShowProgressInWindows()
{
    const auto archiveWindow = [this](shell::ArchiveWork work) {
        return [this, work] {
            return std::make_unique<shell::ArchiveProgress>(context_.GetStation().LongOperations(),
                                                            work);
        };
    };
    context_.WatchUnpacking = archiveWindow(shell::ArchiveWork::Unpack);
    context_.WatchJoining = archiveWindow(shell::ArchiveWork::Join);
    context_.WatchCopy = [](const std::string& from, const std::string& to) {
        return std::make_unique<shell::CopyProgress>(from, to);
    };
}

void QueueFeature::AddFrameCommands()
{
    ui::CommandTable& commands = workspace_.Commands();
    commands.Add({.id = cmd::QueueNew,
                  .text = "New &Queue...",
                  .icon = "queue-new",
                  .hint = "Make a folder whose jobs are listed and printed as they arrive",
                  .run = [this] { OnQueueNew(); }});
    commands.Add({.id = cmd::QueueOpen,
                  .text = "Op&en Queue...",
                  .icon = "queue",
                  .hint = "Open a queue",
                  .run = [this] {
                      if (const auto path = ui::PromptOpenFile(&workspace_, shell::QueuePrompt()))
                          workspace_.Open(*path);
                  }});
    commands.Add({.id = cmd::QueueOpenIncoming,
                  .text = "Open &Incoming Queue",
                  .hint = "Open " + IncomingQueue,
                  .run = [this] {
                      // A new station has none, nor its drive.
                      if (!platform::FileExists(IncomingQueue))
                          throw platform::Error(NoIncomingQueue());
                      workspace_.Open(IncomingQueue);
                  }});
}

std::unique_ptr<shell::DocumentWindow> QueueFeature::Open(const std::string& path)
{
    auto queue = std::make_unique<Queue>(context_, path);
    if (!shell::CheckQueueAdministration(&workspace_, path, queue->Settings().ViewPassword))
        return nullptr;
    if (queue->IsMainQueue())
        context_.GetStation().AddQueueToRecentList(path);
    return std::make_unique<QueueWindow>(workspace_, std::move(queue));
}

void QueueFeature::OnQueueNew()
{
    const auto made = RunNewQueueWizard(&workspace_);
    if (!made)
        return;
    // A queue of that name keeps its list.
    if (!platform::FileExists(made->path))
        CreateQueueFile(made->path, made->modes);

    auto* window = dynamic_cast<QueueWindow*>(workspace_.Open(made->path));
    if (!window)
        return;
    window->GetQueue().SetModes(made->modes);
    window->GetQueue().Save();
    if (made->modes.AutoPrint)
        OnQueueSettings(*window, QueueAge::New);
}

void QueueFeature::Tick()
{
    std::vector<QueueRunner*> runners;
    for (QueueWindow* window : workspace_.DocumentsOf<QueueWindow>())
        runners.push_back(&window->Runner());
    ui::ReportingFailure([&] { ProcessNextDueQueue(runners); });
}

} // namespace shopfloor::queues
