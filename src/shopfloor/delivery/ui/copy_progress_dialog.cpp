#include "shopfloor/delivery/ui/copy_progress_dialog.h"

#include "uistrings/shell.h"

#include <QLabel>
#include <QProgressBar>

namespace shopfloor::delivery {
namespace {

using platform::ui::ToQt;

void Show(QLabel& bytes, QProgressBar& bar, std::uint64_t done, std::uint64_t size)
{
    bytes.setText(ToQt(msg::ByteCount(done).text + " of " + msg::ByteCount(size).text));
    bar.setValue(platform::Percent(done, size));
}

} // namespace

CCopyProgressDlg::CCopyProgressDlg()
    : window_("Sending Job", "send"),
      file_(window_.AddLine("file", "File:")),
      fileBytes_(window_.AddLine("fileBytes", "Copied:")),
      fileBar_(window_.AddBar("fileBar")),
      jobBytes_(window_.AddLine("jobBytes", "Whole job:")),
      jobBar_(window_.AddBar("jobBar"))
{}

bool CCopyProgressDlg::Report(const platform::ProgressState& state)
{
    file_->setText(ToQt(state.item));
    Show(*fileBytes_, *fileBar_, state.itemDone, state.itemSize);
    Show(*jobBytes_, *jobBar_, state.totalDone, state.totalSize);
    return window_.Continue();
}

} // namespace shopfloor::delivery
