// The page on which the order of sheets is chosen, with a picture of that order.
#pragma once

#include "platform/ui/form.h"
#include "records/printer_options.h"

namespace plugins {

class CCollatePage : public platform::ui::Form {
public:
    explicit CCollatePage(records::PrinterOptions& options);
};

/// The page's rows, for another form. The picture shows one set while `severalSets` is false.
void AddCollationRows(platform::ui::Form& form, records::PrinterOptions& options,
                      std::function<bool()> severalSets);

} // namespace plugins
