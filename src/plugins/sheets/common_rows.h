// Rows that the sheets of several outputs have.
#pragma once

#include "platform/ui/form.h"
#include "records/printer_options.h"

namespace plugins {

/// The number of sets. A typed number outside 1 to 999 becomes 1.
QSpinBox* AddSetCount(platform::ui::Form& form, records::PrinterOptions& options);

/// "Use each drawing's copies", and the number of sets that applies without it.
void AddCopiesRows(platform::ui::Form& form, records::PrinterOptions& options);

/// `CalsOutResolution`, as a number and as the four usual choices.
void AddResolutionRows(platform::ui::Form& form, records::PrinterOptions& options);

/// `CalsOutDirectory`. Leaving the line offers to create a folder that does not exist.
platform::ui::PathEdit* AddOutputFolder(platform::ui::Form& form, records::PrinterOptions& options);

} // namespace plugins
