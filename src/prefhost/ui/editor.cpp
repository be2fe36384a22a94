#include "prefhost/ui/editor.h"

#include "platform/ui/modal.h"
#include "prefhost/ui/config_man_dialog.h"

namespace prefhost {

bool EditSettings(CSettingsTree& tree)
{
    if (!platform::ui::OperatorPresent())
        return false;
    CConfigManDlg dialog(tree, platform::ui::FrontWindow());
    return platform::ui::RunModal(dialog) == QDialog::Accepted;
}

} // namespace prefhost
