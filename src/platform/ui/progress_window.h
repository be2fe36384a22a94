// A small window that shows how far long work has come, and lets the operator cancel it.
#pragma once

#include "platform/progress.h"
#include "platform/ui/label.h"

#include <QDialog>
#include <QElapsedTimer>

#include <chrono>

class QFormLayout;
class QLabel;
class QProgressBar;
class QPushButton;

namespace platform::ui {

/// The work stays on the GUI thread and calls Continue as it goes. Cancel only hides the window
/// and is remembered. The window blocks the operator's other input while it is shown.
class ProgressWindow : public QDialog {
    Q_OBJECT
public:
    /// `icon` is a name for LoadIcon(), shown beside the rows.
    ProgressWindow(const Label& title, std::string_view icon, QWidget* parent = nullptr);

    /// A line of text; a long path is shortened in the middle.
    QLabel* AddLine(const char* name, const Label& label);
    /// A bar from 0 to 100.
    QProgressBar* AddBar(const char* name, const Label& label = {});

    void SetCancellable(bool cancellable);
    /// Short work is not worth a window: Continue shows it once this time has passed.
    void SetDelay(std::chrono::milliseconds delay) { delay_ = delay; }

    /// Shows the window when it is due and handles waiting events; false once cancelled.
    [[nodiscard]] bool Continue();
    bool Cancelled() const { return cancelled_; }

    void reject() override;

private:
    QFormLayout* rows_;
    QPushButton* cancel_;
    QElapsedTimer age_;
    std::chrono::milliseconds delay_{400};
    bool cancelled_ = false;
};

/// How far the whole work is, or its one item when it has no total.
int OverallPercent(const ProgressState& state);

/// A progress window for work that reports through platform::Progress, one item after another.
class ItemProgress : public Progress {
public:
    ItemProgress(const Label& title, std::string_view icon, QWidget* parent = nullptr);

    bool Report(const ProgressState& state) override;
    bool Cancelled() const { return window_.Cancelled(); }

private:
    ProgressWindow window_;
    QLabel* item_;
    QProgressBar* bar_;
};

} // namespace platform::ui
