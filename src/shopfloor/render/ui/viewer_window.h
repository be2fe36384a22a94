#pragma once

#include "shopfloor/jobs/job.h"
#include "shopfloor/render/ui/drawing_view.h"
#include "shopfloor/shell/ui/document_window.h"

#include <QPointer>

namespace shopfloor::jobs {
class JobWindow;
}

namespace shopfloor::render {

/// Lets the job windows show their drawings.
void InstallViewer(shell::Workspace& workspace);

/// The window that shows one drawing of a job. It closes with the drawing or the job.
class CViewFrame final : public shell::DocumentWindow, private jobs::JobObserver {
    Q_OBJECT

public:
    /// `drawing` has been converted.
    CViewFrame(jobs::JobWindow& jobWindow, records::Image& drawing);
    ~CViewFrame() override;

    CViewView& View() const { return *view_; }
    /// The job's drawing, and what is shown for it: for a layered document, its page. Both are null
    /// once the window is closing.
    records::Image* Item() const { return item_; }
    records::Image* Shown() const;

    void Edit(const jobs::DrawingEdit& edit);
    /// Goes to the next or previous drawing that prints; beeps when there is none.
    void Step(bool forward);
    void ShowJob();
    void CopyToClipboard() const;
    void SaveMetafile(const std::string& path) const;

    std::string Path() const override;
    platform::ui::Label Title() const override;
    std::vector<shell::StatusPane> StatusPanes() const override;
    void OnActivated() override;
    QSize sizeHint() const override { return {900, 680}; }

private:
    void Removing(records::Image& drawing) override;
    void Removed() override;
    void Inserted(records::Image& drawing) override;
    void Changed(records::Image& drawing) override;
    void Closing() override;

    void TakeSettings();
    bool Convert(records::Image& drawing);
    /// After a change: converts what needs it, and brings the information bar up to date.
    void CatchUp();
    void LetGoOfDrawing();
    void Detach();

    void AddViewCommands();
    void AddLayoutCommands();
    void AddJobCommands();
    void FillBars();
    bool CanChangeLayout() const;

    QPointer<jobs::JobWindow> jobWindow_;
    jobs::Job* job_;
    records::Image* item_;
    CViewView* view_;
    QTimer conversionDue_;
};

} // namespace shopfloor::render
