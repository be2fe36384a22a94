// What the installer and earlier versions hand over in ini files, and what a new station needs.
#pragma once

#include "shopfloor/settings/settings.h"
#include "shopfloor/settings/working_values.h"

namespace shopfloor {

/// Looks for the PostScript converters, and takes over the values of "KzwUpdate.ini", which win
/// over the settings at every start. Of `values` it sets the units and the converted-files folder.
void MigrateOldSettings(Settings& settings, WorkingValues& values);

/// Writes "KzwUpdate.ini", for the installer and the next start: at shut-down, and after an edit of
/// the settings, which that start would otherwise undo if this run never reached its end.
void WriteUpgradeFile(const Settings& settings, const WorkingValues& values);

/// Makes the default folders that a new settings file names.
void SetUpNewStation(Settings& settings);

/// Ghostscript's program file.
[[nodiscard]] std::optional<std::string> FindGhostscriptProgram();
/// The installation folder of the newest PostScript 3 converter.
[[nodiscard]] std::optional<std::string> FindPostScript3Converter();

} // namespace shopfloor
