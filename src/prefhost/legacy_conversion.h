// Fills a new settings tree: the built-in keys, the installer's folders, and whatever the Job.ini
// of an earlier version says.
#pragma once

#include "prefhost/settings_tree.h"

namespace prefhost {

/// Throws platform::Error when the registry cannot be read.
void ConvertLegacySettings(CSettingsTree& tree);

} // namespace prefhost
