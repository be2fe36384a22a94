// Jobs in the main program: their kind of document, the information bar, and the frame's commands
// that add files.
#pragma once

#include "platform/ui/command_table.h"
#include "shopfloor/jobs/info_text.h"
#include "shopfloor/jobs/job_context.h"

#include <QObject>

namespace shopfloor::shell {
class DocumentWindow;
class Station;
class Workspace;
} // namespace shopfloor::shell

namespace shopfloor::jobs {

class CJobInfoBar;
class JobWindow;

/// The file of a drawing's pen set: where the drawing says, or else under its name in the station's
/// pen folder. Empty when it is in neither.
[[nodiscard]] std::string FindPenSetFile(const shell::Station& station, const std::string& penSet);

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
    [[nodiscard]] const CJobInfoBar& InfoBar() const { return *infoBar_; }

    /// Set by the viewer: shows a drawing of the window's job, which has just been converted.
    std::function<void(JobWindow&, records::Image&)> ShowDrawing;
    /// Set by scanning: a file that the scanner scanned into the window's job has been added.
    std::function<void(JobWindow&, const std::string& path)> ScannedFileArrived;
    /// Set by scanning: the window's title while it is the scan job under way, else empty.
    std::function<std::string(const JobWindow&)> ScanJobTitle;
    /// Set by sending: the lines of the drawing menu's submenu that sends the whole job.
    std::function<platform::ui::MenuItems(JobWindow&)> SendMenu;
    /// Set by the pen windows: makes a pen the window's current one, and lets the operator edit it.
    /// False when the set has no such pen.
    std::function<bool(shell::DocumentWindow& penSet, int pen)> EditPen;
    /// In the pen set's window, which goes again when this opened it.
    void EditDrawingPen(const std::string& penSet, int pen);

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
