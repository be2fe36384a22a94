// What the library keeps for the life of a process: its own temporary folder, and the shared lock
// by which the first process to load it knows that folders left by crashed processes may go.
#pragma once

#include "platform/clock.h"

#include <string>

namespace rzm {

/// Makes this process's temporary folder, first removing this user's folders that earlier
/// processes left behind when no other process has the library loaded. Later calls do nothing
/// while that folder is there and the station is the same; after a stop, a change of station or
/// the loss of the folder, the library starts again.
void StartLibrary();
/// Empties and removes this process's folder, and releases the shared lock. A later start, or
/// the next use of the folder, starts the library again.
void StopLibrary();

/// This process's temporary folder, with a separator at its end; "" when none could be made.
/// Starts the library when it has not started.
std::string LibraryTempFolder();

/// The pass phrase under which the headers of secured documents are enciphered: the setting
/// HeaderPassPhrase under HKEY_LOCAL_MACHINE\SOFTWARE\Quorrel\Hollenby\RZM, by default the
/// format's own, read once for each station. Documents are readable only under the phrase they
/// were written with.
std::string HeaderPassPhrase();

/// The corrected UTC clock of the station.
platform::FileTime UtcNow();

/// Whether a folder name is one of the library's own forms: "RZM" with eight upper-case
/// hexadecimal digits, or "RZMTemp".
bool IsLibraryFolderName(std::string_view name);

} // namespace rzm
