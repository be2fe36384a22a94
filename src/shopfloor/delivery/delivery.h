// Hands a job to a queue: whole, or not at all. In the main program see ui/deliver_command.h.
#pragma once

#include "platform/message.h"
#include "platform/progress.h"
#include "shopfloor/delivery/job_package.h"

#include <functional>
#include <optional>

namespace shopfloor::delivery {

/// Copies the job with its files into a new numbered folder of `queueFolder`, and tells the
/// operator how that went. After a failure or a cancel, which give false, no folder is left.
/// `delivered` runs once the job is whole there, before the operator is told, so that the books
/// have it whether or not anybody answers the box.
[[nodiscard]] bool DeliverJob(jobs::Job& job, const std::string& queueFolder,
                              platform::Progress* progress = nullptr,
                              const std::function<void()>& delivered = {});

/// Throws platform::Error, or Cancelled.
void CopyFilesToFolder(const std::string& folder, const JobPackage& package,
                       platform::Progress* progress);

/// The LAN link's transfer to one server. Identifier -1 opens a locked job and gives its number, a
/// positive one adds to that job, and its negative adds the last file and unlocks it. An empty path
/// drops the job. A negative result is a failure.
using SendFile = std::function<int(const std::string& path, int identifier, platform::Progress*)>;

/// How a send to another station ended.
struct LanSendResult {
    bool delivered = false;
    /// The watcher asked to stop.
    bool cancelled = false;
    /// Why the job did not arrive; none when it did or was cancelled.
    std::optional<platform::Message> failure;
    /// The LAN link's result behind `failure`, for the log; 0 when it is not the link's.
    int linkResult = 0;
};

/// Sends the package to the station that the menus call `station`. Tells nobody, so that it can
/// run on a thread of its own: the caller shows the result. A job that did not arrive has been
/// asked to be dropped there. A file whose name the station would not store stops the send before
/// anything goes, and the failure names it.
[[nodiscard]] LanSendResult SendJobToLanServer(const JobPackage& package, const SendFile& send,
                                               const std::string& station,
                                               platform::Progress* progress = nullptr);

/// What the operator is told of a LAN link failure `code` on the way to `station`: no number, but
/// what happened and that the job is still here.
[[nodiscard]] platform::Message LanSendFailure(int code, const std::string& station);

} // namespace shopfloor::delivery
