// The window of one job, which it owns: the grid, the mark bar, and the job's commands.
//
// Another feature adds its own commands to `Commands()`, and its lines to `Bars()`, when the
// workspace signals `DocumentAdded`. The ids in job_command_ids.h have their places already.
#pragma once

#include "shopfloor/jobs/cells.h"
#include "shopfloor/jobs/job.h"
#include "shopfloor/shell/ui/document_window.h"

#include <QTimer>

namespace platform {
class MessageWindow;
}

namespace shopfloor::jobs {

class CGrid;

class JobWindow final : public shell::DocumentWindow, private JobObserver {
    Q_OBJECT
public:
    /// The message by which the scanner says that it has put a path into "YZOADDFILESSHARED".
    static constexpr std::uint32_t ScannedFileMessage = 1225;

    JobWindow(shell::Workspace& workspace, std::unique_ptr<Job> job);
    ~JobWindow() override;

    Job& GetJob() const { return *job_; }
    CGrid& Grid() const { return *grid_; }

    /// False while this job is worked on, or any is printed: the operator may only look then.
    [[nodiscard]] bool CanChange() const;
    /// Runs work that keeps the windows alive as it goes. Meanwhile the job cannot be changed or
    /// closed.
    void WhileBusy(const std::function<void()>& work);

    /// Converts every drawing; with `showMessages` it also says when there was nothing to do.
    ConversionPass ConvertAll(bool showMessages);
    /// Takes every converted drawing back to its original, and looks at all files again.
    void RefreshDrawings();

    /// What can be chosen for the current cell, less what this window has no command for.
    [[nodiscard]] std::vector<CellChoice> CurrentChoices();
    void CommitCellChoice(records::Image& drawing, const CellChoice& choice);

    /// The window to which the scanner is to send `ScannedFileMessage`.
    [[nodiscard]] std::uint32_t ScanTarget();

    std::string Path() const override { return job_->Path(); }
    platform::ui::Label Title() const override;
    bool IsModified() const override { return job_->IsModified(); }
    bool IsBusy() const override { return busy_ > 0; }
    bool NeedsConvertedFiles() const override;
    std::vector<shell::StatusPane> StatusPanes() const override;
    void OnActivated() override;
    bool ConfirmClose() override;

private:
    void Inserted(records::Image& drawing) override;
    void Removed() override;
    void Changed(records::Image& drawing) override;

    bool HasController() const;
    void FitMediaToController(records::Image& drawing) const;
    void UpdateStatus();
    void TakeScannedFile();

    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

    std::unique_ptr<Job> job_;
    CGrid* grid_ = nullptr;
    std::unique_ptr<platform::MessageWindow> scanTarget_;
    QTimer statusDue_;
    int busy_ = 0;
};

} // namespace shopfloor::jobs
