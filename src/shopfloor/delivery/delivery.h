// Hands a job to a queue: whole, or not at all. In the main program see ui/deliver_command.h.
#pragma once

#include "platform/progress.h"
#include "shopfloor/delivery/job_package.h"

namespace shopfloor::delivery {

/// Copies the job with its files into a new numbered folder of `queueFolder`, and tells the
/// operator how that went. After a failure or a cancel, which give false, no folder is left.
[[nodiscard]] bool DeliverJob(jobs::Job& job, const std::string& queueFolder,
                              platform::Progress* progress = nullptr);

/// Throws platform::Error, or Cancelled.
void CopyFilesToFolder(const std::string& folder, const JobPackage& package,
                       platform::Progress* progress);

/// The LAN link's transfer to one server. Identifier -1 opens a locked job and gives its number, a
/// positive one adds to that job, and its negative adds the last file and unlocks it. An empty path
/// drops the job. A negative result is a failure.
using SendFile = std::function<int(const std::string& path, int identifier, platform::Progress*)>;

/// False when the job did not arrive; the server has then been asked to drop it.
[[nodiscard]] bool SendJobToLanServer(const JobPackage& package, const SendFile& send,
                                      platform::Progress* progress = nullptr);

} // namespace shopfloor::delivery
