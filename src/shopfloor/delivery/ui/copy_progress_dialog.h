// Shows how far the files of a job are on their way to a queue, and lets the operator cancel.
#pragma once

#include "platform/progress.h"
#include "platform/ui/progress_window.h"

namespace shopfloor::delivery {

class CCopyProgressDlg final : public platform::Progress {
public:
    CCopyProgressDlg();

    bool Report(const platform::ProgressState& state) override;

    platform::ui::ProgressWindow& Window() { return window_; }

private:
    platform::ui::ProgressWindow window_;
    QLabel* file_;
    QLabel* fileBytes_;
    QProgressBar* fileBar_;
    QLabel* jobBytes_;
    QProgressBar* jobBar_;
};

} // namespace shopfloor::delivery
