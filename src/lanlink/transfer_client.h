// Sends one file of a job to another station's transfer server, or asks it to drop the job.
//
// The request of a file, and what stops it before anything goes, lie whole in this header, so that
// the main program checks every file of a job with this very rule before the first goes.
#pragma once

#include "lanlink/stored_names.h"
#include "lanlink/transfer_request.h"
#include "platform/udp.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace lanlink {

/// The results below 0 of a transfer.
enum TransferFailure {
    StaleStation = -1,
    NoSocket = -2,
    FileNotOpened = -3,
    NotConnected = -4,
    SendFailed = -5,
    NoReply = -6,
    Refused = -7,
    Cancelled = -8,
};

struct TransferTarget {
    platform::Ipv4 address;
    std::uint16_t port = 0;
    /// The destination folder as the server announced it; empty for its base folder.
    std::string folder;
    /// The address to send from; any lets the routes choose.
    platform::Ipv4 from = platform::Ipv4::Any();
};

struct TransferPatience {
    std::chrono::milliseconds connect{30'000};
    std::chrono::milliseconds reply{30'000};
    /// The most that the server may take no byte of the file, and then be silent before it ends
    /// the connection once it has the whole.
    std::chrono::milliseconds data{120'000};
};

/// Called with the bytes of the file that the server has acknowledged so far and the file's size,
/// several times a second while the file is on its way; false cancels.
using TransferProgress =
    std::function<bool(const std::string& path, std::uint64_t sent, std::uint64_t size)>;

/// What to send. Job -1 opens a new job, another negative -J sends the last file of job J, and 0 or
/// more adds to job J. Without a job the file goes into the folder itself.
struct TransferOrder {
    std::optional<std::string> path; ///< None asks the server to drop the job.
    int job = -1;
    bool withJob = true;
};

/// The request that sends the file of `size` bytes at `order.path` into `folder`, or drops the
/// job, as `order` says.
[[nodiscard]] inline TransferRequest RequestFor(const TransferOrder& order, std::uint64_t size,
                                                std::string_view folder)
{
    TransferRequest request;
    request.folder = std::string(folder);
    request.size = size;
    if (order.withJob && order.job == -1)
        request.job = std::string(TransferRequest::NewJob);
    else if (order.withJob)
        request.job = fmt::format("{:08}", order.job < 0 ? -static_cast<long long>(order.job)
                                                         : static_cast<long long>(order.job));
    if (!order.path) {
        request.command = TransferCommand::Delete;
        return request;
    }
    // The file's own name: on this system only "/" ends a folder, so that a "\" is part of the
    // name, which WhyNotStored refuses, since a server would store the file under what follows it.
    request.file = order.path->substr(order.path->rfind('/') + 1);
    if (order.withJob && order.job == -1)
        request.command = TransferCommand::Lock;
    else if (order.withJob && order.job < 0)
        request.command = TransferCommand::Unlock;
    else
        request.command = TransferCommand::Start;
    return request;
}

/// Why no station takes the file of `size` bytes as `order` sends it into `folder`, in the words of
/// WhyNotStored; none when one may. Its name must be one that stations store, and its request no
/// longer than they read.
[[nodiscard]] inline std::optional<std::string>
WhyNotSendable(const TransferOrder& order, std::uint64_t size, std::string_view folder)
{
    const TransferRequest request = RequestFor(order, size, folder);
    if (order.path) {
        if (const auto why = WhyNotStored(request.file))
            return std::string(*why);
    }
    std::string line = FormatTransferRequest(request);
    line.pop_back(); // its line feed
    return WhyLineNotRead(line);
}

/// The job number that the server replied, 0 without a job or for a drop request, or a
/// `TransferFailure`. Success means that the server has the file whole: it ended the connection in
/// order once it had acknowledged every byte, where a file that it cut short ends with a reset, or
/// with bytes still unacknowledged. A job that the request opened and whose file did not arrive is
/// dropped again, since its number reaches nobody. A file that cannot be sent (see WhyNotSendable)
/// gives FileNotOpened, and nothing is sent.
[[nodiscard]] int SendJobFile(const TransferOrder& order, const TransferTarget& target,
                              const TransferProgress& progress,
                              const TransferPatience& patience = {});

} // namespace lanlink
