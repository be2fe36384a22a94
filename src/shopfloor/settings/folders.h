// The program's default folders, and the upkeep of the one for converted files.
#pragma once

#include "shopfloor/settings/settings.h"
#include "shopfloor/settings/working_values.h"

namespace shopfloor {

/// Whether another copy of the program is running on this station.
enum class Instance { Only, Second };

/// A converted-files folder other than the one held is made or, by the only copy, emptied. The
/// operator is told when it was missing or cannot be written.
void LoadDefaultDirectories(Settings& settings, WorkingValues& values, Instance instance);

/// Deletes the files of the converted-files folder, not its sub-folders. Deletes nothing and gives
/// false when that is a root, the home folder, or a folder in which the program keeps other files.
bool ClearConvertedFilesFolder(const WorkingValues& values);

} // namespace shopfloor
