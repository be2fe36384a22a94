// Jobs in the main program: their kind of document, the information bar, and the frame's commands
// that add files.
#pragma once

#include "platform/ui/command_table.h"
#include "shopfloor/jobs/info_text.h"
#include "shopfloor/jobs/job_context.h"

#include <QObject>

namespace shopfloor::shell {
class Workspace;
}

namespace shopfloor::jobs {

class CJobInfoBar;
class JobWindow;

class JobFeature final : public QObject {
    Q_OBJECT
public:
    /// The workspace's one, which the first call installs.
    static JobFeature& Of(shell::Workspace& workspace);

    JobContext& Context() { return context_; }

    /// The job window that was active last. When there is none, a new one is opened.
    JobWindow& GetCurrentJobView();
    /// Gives a job a window.
    JobWindow& Show(std::unique_ptr<Job> job);
    /// Null, after the operator was told why, when the file cannot be added.
    records::Image* AddFileToCurrentJob(const std::string& path);
    /// What another window tells about the thing that its operator points at.
    void ShowInInfoBar(InfoText text);

    /// Set by the viewer: shows a drawing of the window's job, which has just been converted.
    std::function<void(JobWindow&, records::Image&)> ShowDrawing;
    /// Set by scanning: a file that the scanner scanned into the window's job has been added.
    std::function<void(JobWindow&, const std::string& path)> ScannedFileArrived;
    /// Set by scanning: the window's title while it is the scan job under way, else empty.
    std::function<std::string(const JobWindow&)> ScanJobTitle;
    /// Set by sending: the lines of the drawing menu's submenu that sends the whole job.
    std::function<platform::ui::MenuItems(JobWindow&)> SendMenu;

private:
    explicit JobFeature(shell::Workspace& workspace);

    void RegisterKind();
    void AddFrameCommands();
    std::unique_ptr<JobWindow> Open(const std::string& path);
    void AddStamp(const std::string& path);

    shell::Workspace& workspace_;
    JobContext context_;
    CJobInfoBar* infoBar_;
};

} // namespace shopfloor::jobs
