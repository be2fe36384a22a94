// Where the scan dialog's sheets go: the job window of the active job, of a queue, or of the
// folder that the operator chose, which the dialog makes when it is not there.
#include "shopfloor/scan/ui/scan_dialog.h"

#include "platform/error.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/ui/boxes.h"
#include "platform/ui/label.h"
#include "shopfloor/jobs/ui/job_feature.h"
#include "shopfloor/queues/ui/queue_window.h"
#include "shopfloor/scan/ui/scan_file_controls.h"
#include "shopfloor/shell/ui/workspace.h"
#include "uistrings/scanning.h"

#include <QCheckBox>

namespace shopfloor::scan {
namespace {

namespace ui = platform::ui;
using platform::Answer;
using platform::Buttons;

constexpr std::string_view JobFileName = "SCAN.JOB";
constexpr std::string_view DocumentJobFileName = "PLOVIDOC.JOB";

} // namespace

bool CScanDialog::OpenFromQueue()
{
    auto* queueWindow = dynamic_cast<queues::QueueWindow*>(workspace_.Active());
    if (!queueWindow)
        return true;
    if (platform::Ask(msg::ScanIntoQueue, Buttons::OkCancel) != Answer::Ok)
        return false;
    const queues::Queue& queue = queueWindow->GetQueue();
    fromQueue_ = true;
    queueName_ = queue.Name();
    setWindowTitle(ui::ToQt(msg::ScanForQueue(queue.Name()).text));
    if (!queue.Folder().empty()) {
        try {
            // Locked from the start: the queue takes the job only once scanning has stopped.
            queueFolder_ = std::make_unique<jobfolders::NewJobFolder>(queue.Folder());
            folder_ = queueFolder_->Path();
        } catch (const platform::Error& error) {
            platform::Tell(error.GetMessage(), platform::Icon::Error);
            return false;
        }
    }
    return true;
}

bool CScanDialog::ChooseTarget()
{
    auto* jobWindow = dynamic_cast<jobs::JobWindow*>(workspace_.Active());
    if (jobWindow && !documentMode_->isChecked()) {
        const jobs::Job& job = jobWindow->GetJob();
        const std::string path = job.Path().empty() ? job.Title() : job.Path();
        if (platform::Ask(msg::ScanIntoThisJob(path), Buttons::YesNo) == Answer::Yes) {
            if (target_ != jobWindow)
                DropOwnJob();
            target_ = jobWindow;
            ownJob_ = false;
            if (!job.Path().empty())
                folder_ = platform::FolderOf(job.Path());
            if (!fromQueue_)
                setWindowTitle(ui::ToQt(msg::ScanIntoJob(path).text));
            return true;
        }
    }
    if (!ScanIntoFolderJob()) {
        openResult_ = NoTargetJob;
        return false;
    }
    return true;
}

bool CScanDialog::ScanIntoFolderJob()
{
    const std::string path =
        platform::JoinPath(folder_, documentMode_->isChecked() ? DocumentJobFileName : JobFileName);
    jobs::JobWindow* window = nullptr;
    bool own = false;
    try {
        platform::CreateFolders(platform::ResolvePath(folder_));
        if (auto* open = dynamic_cast<jobs::JobWindow*>(workspace_.Find(path)))
            window = open;
        else if (platform::FileExists(platform::ResolvePath(path)))
            // A job that is there already is scanned into, never saved over.
            window = dynamic_cast<jobs::JobWindow*>(workspace_.Open(path));
        if (!window) {
            jobs::JobFeature& feature = jobs::JobFeature::Of(workspace_);
            window = &feature.Show(std::make_unique<jobs::Job>(feature.Context()));
            own = true;
            try {
                window->GetJob().Save(path);
            } catch (...) {
                workspace_.Discard(*window);
                throw;
            }
        }
    } catch (const platform::Error&) {
        window = nullptr;
    }
    if (!window) {
        platform::Tell(msg::ScanNoTargetJob(folder_), platform::Icon::Error);
        return false;
    }
    if (target_ != window)
        DropOwnJob();
    target_ = window;
    ownJob_ = own;
    folder_ = platform::FolderOf(path);
    if (!fromQueue_)
        setWindowTitle(ui::ToQt(msg::ScanIntoJob(path).text));
    return true;
}

void CScanDialog::DropOwnJob()
{
    // Only the job that this dialog made, and only while nothing was scanned into it.
    if (target_ && ownJob_ && target_->GetJob().Drawings().empty()) {
        const std::string path = target_->GetJob().Path();
        workspace_.Discard(*target_);
        if (!path.empty())
            platform::RemoveFile(platform::ResolvePath(path));
    }
    target_ = nullptr;
    ownJob_ = false;
}

void CScanDialog::ChooseFolder()
{
    std::optional<std::string> chosen = PromptScanFolder(this, folder_);
    if (!chosen)
        return;
    DropOwnJob();
    folder_ = std::move(*chosen);
    ShowNextFileName();
    if (!ScanIntoFolderJob())
        return;
    ShowNextFileName();
}

} // namespace shopfloor::scan
