// The page for sets, their order and the paper feed.
#pragma once

#include "platform/ui/form.h"
#include "plugins/ctlrprops/equipment.h"
#include "records/printer_options.h"

namespace plugins {

class Roll : public platform::ui::Form {
public:
    Roll(records::PrinterOptions& options, const Equipment& equipment);

private:
    QButtonGroup* AddFeeds(records::PrinterOptions& options, const Equipment& equipment);
};

} // namespace plugins
