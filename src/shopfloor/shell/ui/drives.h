// The drives that files can be copied or sent to.
#pragma once

#include <string>
#include <vector>

namespace shopfloor::shell {

struct Drive {
    std::string root;
    std::string label; ///< The root and, for a network drive, the share's name.
};

/// The mounted disks, removable media and network shares that can be written to.
[[nodiscard]] std::vector<Drive> ListDrives();

} // namespace shopfloor::shell
