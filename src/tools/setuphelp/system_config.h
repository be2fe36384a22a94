// The findings that the installer's system configuration page shows.
#pragma once

#include <optional>
#include <string>
#include <string_view>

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

/// The installed web browser's version class, as the installer's page names it.
struct BrowserVersionClass {
    bool installed = false;
    /// " 5.0+", " 5.0", " 5.5", " 6.0" or " 6.1+".
    std::string name;
};
/// The class of a "Version" value such as "6.0.2800.1106": one that is too short, does not begin
/// with a digit or is older than 5 is " 5.0+" and counts as not installed.
[[nodiscard]] BrowserVersionClass ClassOfBrowserVersion(std::string_view version);
/// The class of the browser whose "Version" the station's registry records, or none when it
/// records no such value.
[[nodiscard]] std::optional<BrowserVersionClass> RegisteredBrowserClass();

} // namespace setuphelp
