// The findings that the installer's system configuration page shows.
#pragma once

#include <string>

namespace setuphelp {

/// The name of an operating system kind of the installer: 2 Windows 98, 3 Me, 4 NT, 5 2000,
/// 6 XP, any other 95; NT and 2000 with their service pack.
[[nodiscard]] std::string OperatingSystemName(int kind, int servicePack);

/// Whole megabytes, with the sizes that a machine reports one short or one over of a usual size
/// taken as that size.
[[nodiscard]] int MemoryMegabytes(int kilobytes);

/// "Drive C\t\t1234 MB" for each drive letter whose folder the station has, joined by line
/// breaks.
[[nodiscard]] std::string DriveLines();

/// The hosted browser engine and its version, or none when it is not installed.
struct BrowserEngine {
    bool installed = false;
    std::string version;
};
[[nodiscard]] BrowserEngine FindBrowserEngine();

} // namespace setuphelp
