// GatewayPrefs: sets how the station reaches the document service through a proxy.

#include "platform/ui/application.h"
#include "platform/ui/modal.h"
#include "tools/gatewayprefs/ui/gateway_prefs_dialog.h"

int main(int argc, char** argv)
{
    const platform::ui::Application application(argc, argv, "GatewayPrefs");
    gatewayprefs::GatewayPrefsDlg dialog;
    platform::ui::RunModal(dialog);
    return 0;
}
