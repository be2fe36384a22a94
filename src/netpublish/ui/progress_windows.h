// The progress windows of publishing: one for an upload, one for a batch of documents. Each is
// shown as soon as it is made, blocks the operator's other input while it lives, and tells the
// work to stop once the operator cancels.
#pragma once

#include "platform/progress.h"
#include "platform/ui/progress_window.h"

#include <cstdint>
#include <memory>
#include <string>

class QLabel;
class QProgressBar;

namespace netpublish::ui {

/// The share of the upload that has gone: the whole fraction for any total, 0 % while the total
/// is 0.
class CUploadProgressDlg final : public platform::Progress {
public:
    explicit CUploadProgressDlg(QWidget* owner);

    bool Report(const platform::ProgressState& state) override;
    bool Cancelled() const { return window_.Cancelled(); }
    platform::ui::ProgressWindow& Window() { return window_; }

private:
    platform::ui::ProgressWindow window_;
    QProgressBar* bar_;
};

/// The upload of one layered document shows what any upload shows.
using CRzmProgressDlg = CUploadProgressDlg;

/// The steps of a batch: "base text (current of count)" over a bar.
class CStepProgressDlg final : public platform::Progress {
public:
    /// With the base text "Working".
    explicit CStepProgressDlg(QWidget* owner);
    CStepProgressDlg(QWidget* owner, std::string baseText);

    /// Shown from the next step on.
    void SetBaseText(std::string baseText) { baseText_ = std::move(baseText); }
    /// Takes the step from totalDone and the count from totalSize.
    bool Report(const platform::ProgressState& state) override;
    bool Cancelled() const { return window_.Cancelled(); }
    platform::ui::ProgressWindow& Window() { return window_; }

private:
    platform::ui::ProgressWindow window_;
    QLabel* text_;
    QProgressBar* bar_;
    std::string baseText_;
};

/// The window of an upload over the host's window, or none when nobody could see it.
std::unique_ptr<platform::Progress> MakeUploadProgress(std::intptr_t owner);
/// The window of a batch with its base text, or none when nobody could see it.
std::unique_ptr<platform::Progress> MakeStepProgress(std::intptr_t owner,
                                                     const std::string& baseText);

} // namespace netpublish::ui
