// The station's options for the printer controller. They give many fields another meaning, and so
// are kept apart from its general printer options.
#pragma once

#include "records/printer_options.h"

namespace shopfloor {
class Settings;
}

namespace shopfloor::output {

/// Keys that are missing are defined, with defaults in the units of `options`.
void LoadKlv150Settings(Settings& settings, records::PrinterOptions& options);
void SaveKlv150Settings(Settings& settings, records::PrinterOptions options);

} // namespace shopfloor::output
