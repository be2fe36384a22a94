#include "peers/options_dialogs/dialogs.h"
#include "platform/export.h"

SHOPFLOOR_EXPORT plugins::ViewPlainProperties ViewQ250Properties;

bool ViewQ250Properties(QWidget* parent, records::PrinterOptions* options)
{
    return peers::ShowOptionsDialog(peers::OptionsDialog::WideFormat, parent, options);
}
