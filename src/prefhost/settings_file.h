// The settings file on disk: loading with its repair and daily backup, and saving.
#pragma once

#include "prefhost/settings_tree.h"

namespace prefhost {

/// Holds the time of the last save, as text.
inline constexpr std::string_view LastModifiedPath = "MODIFIED/LAST_MODIFIED";

/// A missing file gives a root without children. Throws platform::Error for a file that does not
/// load, and has then touched neither it nor its backup.
CKeyNode LoadSettingsFile(const std::string& fileName);

/// Notes the time in the tree and replaces the file. Throws platform::Error, leaving the old file.
void SaveSettingsFile(CSettingsTree& tree, const std::string& fileName);

std::string BackupNameOf(const std::string& fileName);

} // namespace prefhost
