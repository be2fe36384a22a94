// The property sheet of the raster-file output.
#pragma once

#include "plugins/sheets/properties_sheet.h"

namespace plugins {

/// Output, resolution, collation and options.
bool ShowRasterSheet(PropertiesSheet& sheet, records::PrinterOptions& options,
                     platform::ui::Form* extraPage);

/// The one page of a station that writes files for a KLV printer.
bool ShowKlvRasterSheet(PropertiesSheet& sheet, records::PrinterOptions& options,
                        platform::ui::Form* extraPage);

} // namespace plugins
