#include "netpublish/ui/progress_windows.h"

#include "netpublish/resources.h"
#include "netpublish/ui/windows.h"
#include "netpublishl/netpublishl.h"
#include "platform/ui/label.h"
#include "platform/ui/modal.h"

#include <QLabel>
#include <QProgressBar>

#include <chrono>

namespace netpublish::ui {
namespace {

namespace pui = platform::ui;

/// The windows come up with their work, not after the usual delay for short work.
void ShowNow(pui::ProgressWindow& window)
{
    window.SetDelay(std::chrono::milliseconds(0));
    (void)window.Continue();
}

} // namespace

CUploadProgressDlg::CUploadProgressDlg(QWidget* owner)
    : window_(Text(netpubtext::UploadProgressCaption), "send", owner),
      bar_(window_.AddBar("bar", Text(netpubtext::UploadProgressLabel)))
{
    ShowNow(window_);
}

bool CUploadProgressDlg::Report(const platform::ProgressState& state)
{
    bar_->setValue(pui::OverallPercent(state));
    return window_.Continue();
}

CStepProgressDlg::CStepProgressDlg(QWidget* owner)
    : CStepProgressDlg(owner, Text(netpubtext::StepProgressBase).text)
{}

CStepProgressDlg::CStepProgressDlg(QWidget* owner, std::string baseText)
    : window_(Text(netpubtext::StepProgressCaption), "send", owner),
      text_(window_.AddLine("step", {})),
      bar_(window_.AddBar("bar")),
      baseText_(std::move(baseText))
{
    text_->setText(pui::ToQt(baseText_));
    ShowNow(window_);
}

bool CStepProgressDlg::Report(const platform::ProgressState& state)
{
    text_->setText(pui::ToQt(
        Text(netpubtext::StepProgressCount, baseText_, state.totalDone, state.totalSize).text));
    bar_->setValue(platform::Percent(state.totalDone, state.totalSize));
    return window_.Continue();
}

std::unique_ptr<platform::Progress> MakeUploadProgress(std::intptr_t owner)
{
    if (!platform::ui::OperatorPresent())
        return nullptr;
    return std::make_unique<CRzmProgressDlg>(OwnerWidget(owner));
}

std::unique_ptr<platform::Progress> MakeStepProgress(std::intptr_t owner,
                                                     const std::string& baseText)
{
    if (!platform::ui::OperatorPresent())
        return nullptr;
    return std::make_unique<CStepProgressDlg>(OwnerWidget(owner), baseText);
}

} // namespace netpublish::ui
