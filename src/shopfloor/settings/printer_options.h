// Loads and saves printer options: the program's in the settings tree, a queue's in its ini file.
#pragma once

#include "platform/ini_file.h"
#include "shopfloor/settings/settings.h"
#include "shopfloor/settings/working_values.h"

namespace shopfloor {

/// A queue's smallest pen width when it has none of its own.
inline constexpr int NoMinPenWidth = -1;

/// Loads `values.Printer`, and of `values.Print` what goes with it.
void LoadGlobalPrinterOptions(Settings& settings, WorkingValues& values);
void SavePrinterOptions(Settings& settings, const WorkingValues& values);

/// Fills one record from the settings tree, as for a queue that has no file yet. Here and below,
/// the fields that are not stored keep their values.
void LoadPrinterOptions(Settings& settings, records::Units units, records::PrinterOptions& options);

/// Fills it from a queue's file, and gives the queue's smallest pen width. `rasteriserActive`
/// (a raster output plug-in is installed) decides the default resolution.
int LoadPrinterOptions(Settings& settings, const platform::IniFile& queueFile,
                       bool rasteriserActive, records::PrinterOptions& options);
void SavePrinterOptions(platform::IniFile& queueFile, records::PrinterOptions options);

} // namespace shopfloor
