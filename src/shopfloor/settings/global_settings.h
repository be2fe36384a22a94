// Loads and saves the program's general flags and its smaller groups of values.
#pragma once

#include "shopfloor/settings/settings.h"
#include "shopfloor/settings/working_values.h"

namespace shopfloor {

/// Also registers the program's own keys that are not built into the settings server.
void LoadGlobalSettings(Settings& settings, WorkingValues& values);
/// Includes the printer options. `Settings::Save` then makes it permanent.
void SaveGlobalSettings(Settings& settings, const WorkingValues& values);

void LoadUnitsSetting(Settings& settings, WorkingValues& values);
bool SaveUnitsSetting(Settings& settings, const WorkingValues& values);

void LoadAsciiSettings(Settings& settings, InputValues& input);
/// Brings `AsciiConversionParameters` into line with `Ascii`.
void ApplyAsciiSettings(InputValues& input);

void LoadPlotResolutions(Settings& settings, InputValues& input);
void SavePlotResolutions(Settings& settings, InputValues input);

void LoadViewerSettings(Settings& settings, ViewerValues& viewer);
void SaveViewerSettings(Settings& settings, ViewerValues viewer);

void LoadScanSettings(Settings& settings, ScanDefaults& scan);
void SaveScanSettings(Settings& settings, ScanDefaults scan);

} // namespace shopfloor
