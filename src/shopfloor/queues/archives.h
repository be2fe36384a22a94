// Unpacks the archives in which jobs arrive.
#pragma once

#include "platform/progress.h"

#include <string>
#include <vector>

namespace shopfloor::queues {

// Both unpack all or nothing, replace no file, and give the paths of the files. They throw for an
// archive that is damaged or that would write outside `folder`. The archive itself stays.

std::vector<std::string> ExtractJobArchive(const std::string& zipPath, const std::string& folder,
                                           platform::Progress* progress);

/// A failure also leaves "Error.txt" in the folder, which names the sender.
std::vector<std::string> UnpackFolderArchive(const std::string& yzaPath, const std::string& folder,
                                             platform::Progress* progress);

/// Only what lies directly in a folder becomes a job, and many pack a folder, not its files. Moves
/// such files up, unless the folder has a job or a ticket, which may name them where they are.
void RaiseUnpackedFiles(const std::vector<std::string>& paths, const std::string& folder);

} // namespace shopfloor::queues
