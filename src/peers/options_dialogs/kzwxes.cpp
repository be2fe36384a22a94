#include "peers/options_dialogs/dialogs.h"
#include "platform/export.h"

SHOPFLOOR_EXPORT plugins::ViewNetworkProperties ViewXesProperties;

bool ViewXesProperties(QWidget* parent, records::PrinterOptions* options, const char* picture,
                       platform::ui::Form* extraPage)
{
    return peers::ShowOptionsDialog(peers::OptionsDialog::NetworkPlotter, parent, options, picture,
                                    extraPage);
}

/// The print engine connects to the plotter, so all that can be wrong here is to have no address.
SHOPFLOOR_EXPORT bool Initialize(const char* address)
{
    return address != nullptr && *address != '\0';
}
