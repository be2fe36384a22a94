// The Configuration Manager's dialog lives in a library of its own, loaded when the operator opens
// it, so that a process that only reads and writes settings never loads the window library.
#pragma once

namespace prefhost {

class CSettingsTree;

inline constexpr const char* EditorLibrary = "PrefHostEditor";

enum class EditorAnswer : int { Cancelled = 0, Accepted = 1, Failed = -1 };

/// "EditSettings" of the editor library: runs the dialog and gives an EditorAnswer. A failure has
/// been logged.
using EditSettingsFunction = int(CSettingsTree& tree);

/// Loads the editor library and runs its dialog: true after OK. Throws platform::Error when the
/// library is missing or the dialog failed.
bool EditWithEditorLibrary(CSettingsTree& tree);

} // namespace prefhost
