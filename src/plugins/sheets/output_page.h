// The page that says where a raster, HP-GL/2 or PostScript output goes, and in how many sets.
#pragma once

#include "platform/ui/form.h"
#include "records/printer_options.h"

#include <QStringList>

namespace plugins {

class OutputPage : public platform::ui::Form {
public:
    explicit OutputPage(records::PrinterOptions& options,
                        const QStringList& printers = InstalledPrinters());

    [[nodiscard]] static QStringList InstalledPrinters();
};

} // namespace plugins
