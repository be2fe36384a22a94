// The System Information dialog of the About box: the facts of a support call, and a button that
// saves them as a page and shows it in the desktop's browser.
#pragma once

#include "platform/ui/form_dialog.h"
#include "shopfloor/shell/ui/system_info.h"

namespace shopfloor::shell {

class CSystemInfoDlg final : public platform::ui::FormDialog {
    Q_OBJECT
public:
    /// `jobFolder` is the program's default job folder.
    CSystemInfoDlg(const std::string& jobFolder, QWidget* owner = nullptr);

    [[nodiscard]] const SystemFacts& Facts() const { return facts_; }
    /// Asks for a file and saves the report into it.
    void Save();
    /// Writes the report and opens it; a report that cannot be written is said so and not opened.
    bool SaveTo(const std::string& path);

private:
    SystemFacts facts_;
};

} // namespace shopfloor::shell
