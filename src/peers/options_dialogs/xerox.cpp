#include "peers/options_dialogs/dialogs.h"
#include "platform/export.h"

SHOPFLOOR_EXPORT plugins::ViewPlainProperties View8845Properties;

bool View8845Properties(QWidget* parent, records::PrinterOptions* options)
{
    return peers::ShowOptionsDialog(peers::OptionsDialog::ThreeRollPlotter, parent, options);
}
