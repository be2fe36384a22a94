// The program's default folders, and the upkeep of the one for converted files.
#pragma once

#include "shopfloor/settings/settings.h"
#include "shopfloor/settings/working_values.h"

namespace shopfloor {

/// Receives printed files until the operator chooses a folder.
inline const std::string DefaultOutputFolder = R"(C:\PLOTS)";

/// Whether another copy of the program is running on this station.
enum class Instance { Only, Second };

/// A converted-files folder other than the one held is made or, by the only copy, emptied. The
/// operator is told when it was missing or cannot be written.
void LoadDefaultDirectories(Settings& settings, WorkingValues& values, Instance instance);

/// Deletes the files of the converted-files folder, not its sub-folders. Deletes nothing and gives
/// false when that is a root, the home folder, a folder in which the program keeps other files, or
/// one that is or was printed into.
bool ClearConvertedFilesFolder(const WorkingValues& values);

/// Call before printing with `options`. When they write into the converted-files folder, it gets a
/// note that keeps it from being emptied, whatever the settings say later. Throws when it cannot.
void ProtectPrintedFiles(const Folders& folders, const records::PrinterOptions& options);

} // namespace shopfloor
