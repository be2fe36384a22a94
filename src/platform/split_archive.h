// Spreading an archive over disks, and joining it again. A folder stands for each disk:
// `DISK1/job.spl`, `DISK2/job.002` and so on. Failures throw Error; a cancel throws Cancelled.
#pragma once

#include "platform/progress.h"

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

inline constexpr std::uint32_t FloppyCapacity = 1'457'664;

/// Writes the parts below `driveFolder`, such as DriveFolder('A'), and gives their paths.
std::vector<std::string> SplitArchive(const std::string& archivePath,
                                      const std::string& driveFolder, Progress* progress = nullptr,
                                      std::uint32_t diskCapacity = FloppyCapacity);

/// Joins the parts that the ".spl" file begins into an archive in `folder`, and gives its path.
/// The other parts lie beside the first, or in the folders of their disks.
std::string JoinArchive(const std::string& firstPart, const std::string& folder,
                        Progress* progress = nullptr);

} // namespace platform
