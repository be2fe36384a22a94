#include "shopfloor/queues/ui/queue_window.h"

#include "platform/error.h"
#include "platform/paths.h"
#include "platform/ui/boxes.h"
#include "shopfloor/queues/queue_folders.h"
#include "shopfloor/queues/queue_texts.h"
#include "shopfloor/queues/ui/job_commands.h"
#include "shopfloor/queues/ui/queue_commands.h"
#include "shopfloor/shell/ui/workspace.h"
#include "uistrings/queues.h"

#include <QDropEvent>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QTimer>
#include <QVBoxLayout>

#include <fmt/format.h>

#include <numeric>

namespace shopfloor::queues {
namespace {

namespace ui = platform::ui;

constexpr int PositionPaneWidth = 110;
constexpr int SizePaneWidth = 50;
constexpr QSize BeyondColumns{10, 400};

} // namespace

QueueWindow::QueueWindow(shell::Workspace& workspace, std::unique_ptr<Queue> queue)
    : DocumentWindow(workspace, shell::DocumentType::Queue),
      queue_(std::move(queue)),
      runner_(*queue_),
      model_(*queue_),
      list_(new QueueList(model_, this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    layout->addWidget(list_);
    setFocusProxy(list_);
    setAcceptDrops(true);

    OfferSaving([this](const std::string& path) {
        if (IsBusy())
            throw platform::Error("The queue is at work. Save it when it has finished.");
        queue_->SaveAs(path);
    });
    AddQueueCommands(*this);
    AddJobCommands(*this);

    // Queued, so that neither runs in the middle of a change to the list.
    connect(list_, &QueueList::CurrentChanged, this, &QueueWindow::ShowCurrent,
            Qt::QueuedConnection);
    // The operator has seen the last failure once he turns to the list.
    connect(list_, &QueueList::CurrentChanged, this, [this] {
        if (list_->hasFocus())
            failure_.clear();
    });
    connect(list_, &QAbstractItemView::pressed, this, [this] { failure_.clear(); });
    connect(
        &model_, &QueueListModel::NameTyped, this,
        [this](ItemId item, const QString& name) { RenameJob(*this, item, ui::FromQt(name)); },
        Qt::QueuedConnection);
    connect(&model_, &QueueListModel::JobArrived, this, &QueueWindow::OnArrival);
    connect(&model_, &QueueListModel::JobFailed, this, &QueueWindow::OnFailure);
    connect(&model_, &QueueListModel::ScanBegan, this,
            [&workspace] { workspace.PlayAnimationClip(shell::Clip::Polling); });
    connect(&model_, &QueueListModel::FoldersFound, this,
            [&workspace] { workspace.PlayAnimationClip(shell::Clip::JobsFound); });
    queue_->Announce(true);
}

QueueWindow::~QueueWindow()
{
    queue_->Announce(false);
    delete list_; // Before its model.
}

void QueueWindow::Operate(const std::function<void()>& work)
{
    if (queue_->Context().IsBusy())
        return;
    const auto guard = queue_->Context().QueueOperationGuard();
    ui::ReportingFailure([&] {
        try {
            work();
        } catch (const platform::Cancelled&) {
            platform::Tell(msg::QueueCopyCancelled);
        }
    });
}

ui::Label QueueWindow::Title() const
{
    return parentWidget() && parentWidget()->isMinimized() ? queue_->Name() : TitleOf(*queue_);
}

bool QueueWindow::IsBusy() const
{
    return queue_->Context().IsOperationRunning() || runner_.SettingsOpen;
}

std::vector<shell::StatusPane> QueueWindow::StatusPanes() const
{
    const auto [area, position, size] = SelectionStatus(*queue_, list_->Selection());
    return {{.text = failure_.isEmpty() ? area : ui::FromQt(failure_)},
            {.text = position, .width = PositionPaneWidth},
            {.text = size, .width = SizePaneWidth}};
}

bool QueueWindow::ConfirmClose()
{
    runner_.TakeCompletions();
    // When the program closes, one answer lets every queue's printed jobs go.
    constexpr std::string_view LetPendingJobsGo = "close with pending jobs";
    if (queue_->HasPendingJobs() && !GetWorkspace().AnsweredForAll(LetPendingJobsGo)) {
        if (platform::Show({.message = msg::AskCloseWithPendingJobs,
                            .buttons = platform::Buttons::OkCancel,
                            .icon = platform::Icon::Warning,
                            .caption = msg::QueueCaption(queue_->Folder()).text,
                            .defaultButton = 1}) != platform::Answer::Ok)
            return false;
        GetWorkspace().AnswerForAll(LetPendingJobsGo);
    }
    // The list must agree with the folder, so it is saved unasked; the folder can be scanned again.
    if (queue_->IsModified())
        ui::ReportingFailure([this] { queue_->Save(); });
    return true;
}

QSize QueueWindow::sizeHint() const
{
    return BeyondColumns + QSize(std::reduce(queue_->Widths().begin(), queue_->Widths().end()), 0);
}

void QueueWindow::ShowCurrent()
{
    if (GetWorkspace().Active() != this)
        return;
    ui::ReportingFailure([this] {
        ListedJob* job = list_->Current();
        if (!job)
            return GetWorkspace().ClearInfoBar();
        queue_->RefreshItemFromJobFile(*job);
        GetWorkspace().ShowItemInInfoBar(job->item.Path);
    });
}

void QueueWindow::OnArrival(const QString& path)
{
    if (GetWorkspace().Active() == this)
        platform::Guarded([&] { GetWorkspace().ShowItemInInfoBar(ui::FromQt(path)); });
    if (!queue_->Modes().NoFlash)
        list_->StartFlashing();
    if (queue_->Modes().RestoreOnArrival && parentWidget()->isMinimized())
        parentWidget()->showNormal();
}

void QueueWindow::OnFailure(const QString& path, const QString& reason)
{
    failure_ = ui::ToQt(fmt::format("{} was not printed. {}",
                                    platform::FileNameOf(ui::FromQt(path)), ui::FromQt(reason)));
    // An error queue that is open lists the job at once, not after its next two scans, once the
    // failed job's files are put away.
    QTimer::singleShot(0, this, [this] {
        const std::string folder = platform::JoinPath(queue_->Folder(), ErrorQueueName);
        auto* errors = qobject_cast<QueueWindow*>(
            GetWorkspace().Find(platform::JoinPath(folder, std::string(ErrorQueueName) + ".Q")));
        if (errors)
            errors->ListKeptJobs();
    });
    if (!queue_->Modes().NoFlash)
        list_->StartFlashing();
}

void QueueWindow::ListKeptJobs()
{
    ui::ReportingFailure([&] {
        for (const platform::FileInfo& jobFolder :
             platform::ListFolder(queue_->Folder(), "*", platform::Listing::Folders)) {
            for (const platform::FileInfo& job : ListFiles(jobFolder.path, Depth::Flat, "*.JOB")) {
                if (!queue_->Lists(job.path))
                    queue_->AddQueueItem(job.path);
            }
        }
    });
}

void QueueWindow::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls() && !queue_->Context().IsBusy()) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    }
}

void QueueWindow::dropEvent(QDropEvent* event)
{
    // Never a move: whoever dragged the files would delete them.
    event->setDropAction(Qt::CopyAction);
    event->accept();
    Operate([&] {
        for (const QUrl& url : event->mimeData()->urls()) {
            if (url.isLocalFile())
                ui::ReportingFailure(
                    [&] { queue_->AddQueueItem(ui::FromQt(url.toLocalFile()), 0); });
        }
    });
}

} // namespace shopfloor::queues
