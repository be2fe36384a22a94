// The station folder, which holds all that a station writes, and the places inside it.
//
// It is $SHOPFLOOR_HOME, by default $XDG_DATA_HOME/shopfloor. Every folder named here is absolute,
// has no separator at its end and, unless said otherwise, exists once it has been asked for.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

std::string StationFolder();

/// Where ini files with a bare name, the settings file and the print log live.
std::string WindowsFolder();

/// The writable side of the program folder. Each file of the installation's `data/` is copied
/// here once; what the operator then changes or deletes stays so.
std::string ProgramFolder();

std::string TempFolder();

/// The folder that stands for a drive letter. Only drive C is made on demand; the others are
/// folders or links that the shop puts there.
std::string DriveFolder(char letter);

/// The folder that stands for "\\": `\\server\share` is `server/share` below it. Not made on
/// demand.
std::string NetworkFolder();

/// The read-only folder of the programs and libraries, with `data/` in it.
std::string InstallFolder();

/// The file of the running program.
std::string ExecutablePath();

std::string MachineName();
std::string UserName();
std::uint32_t CurrentProcessId();
/// Whether a process of that id runs now, ours or another user's.
bool ProcessIsRunning(std::uint32_t processId);

} // namespace platform
