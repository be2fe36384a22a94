// The way into the Configuration Manager for code that knows nothing of windows.
#pragma once

namespace prefhost {

class CSettingsTree;

/// Runs the dialog; true after OK. False at once in a process that has no operator.
bool EditSettings(CSettingsTree& tree);

} // namespace prefhost
