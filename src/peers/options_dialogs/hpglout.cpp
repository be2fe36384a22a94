#include "peers/options_dialogs/dialogs.h"
#include "platform/export.h"

SHOPFLOOR_EXPORT plugins::ViewDeviceProperties ViewProperties;

bool ViewProperties(QWidget* parent, records::PrinterOptions* options, const std::uint8_t*,
                    const char* picture, platform::ui::Form* extraPage)
{
    return peers::ShowOptionsDialog(peers::OptionsDialog::Hpgl, parent, options, picture,
                                    extraPage);
}
