// The page on which the order of sheets is chosen, with a picture of that order.
#pragma once

#include "platform/ui/form.h"
#include "records/printer_options.h"

namespace plugins {

class CCollatePage : public platform::ui::Form {
public:
    explicit CCollatePage(records::PrinterOptions& options);
};

} // namespace plugins
