// The drives that files can be copied or sent to, and every disk that the station has mounted.
#pragma once

#include <string>
#include <vector>

namespace shopfloor::shell {

/// As the reports of the shop's older stations number them.
enum class DriveKind { Removable = 2, Fixed = 3, Remote = 4, CdRom = 5 };

struct Drive {
    std::string root;  ///< The mount point.
    std::string label; ///< The root and, for a network drive, the share's name.
    DriveKind kind = DriveKind::Fixed;
    std::string source; ///< The device or share.
};

/// The file systems of disks, removable media, optical discs and network shares, in the order of
/// the mount table; pseudo and memory file systems are left out.
[[nodiscard]] std::vector<Drive> ListMountedDrives();

/// Those of them that can be written to.
[[nodiscard]] std::vector<Drive> ListDrives();

} // namespace shopfloor::shell
