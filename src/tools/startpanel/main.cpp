// StartPanel: picks a language and starts the browse program with its database.

#include "platform/paths.h"
#include "platform/station.h"
#include "platform/ui/application.h"
#include "platform/ui/modal.h"
#include "tools/startpanel/ui/start_panel_dialog.h"

int main(int argc, char** argv)
{
    const platform::ui::Application application(argc, argv, "StartPanel");
    startpanel::StartPanelDialog dialog(platform::FolderOf(platform::ExecutablePath()));
    platform::ui::RunModal(dialog);
    return 0;
}
