// Sends one file of a job to another station's transfer server, or asks it to drop the job.
#pragma once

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
    /// For each piece of the file, and for the server to confirm the whole.
    std::chrono::milliseconds data{120'000};
};

/// Called with the bytes sent so far and the file's size; false cancels.
using TransferProgress =
    std::function<bool(const std::string& path, std::uint64_t sent, std::uint64_t size)>;

/// What to send. Job -1 opens a new job, another negative -J sends the last file of job J, and 0 or
/// more adds to job J. Without a job the file goes into the folder itself.
struct TransferOrder {
    std::optional<std::string> path; ///< None asks the server to drop the job.
    int job = -1;
    bool withJob = true;
};

/// The job number that the server replied, 0 without a job or for a drop request, or a
/// `TransferFailure`. Success means that the server has the file whole. A job that the request
/// opened and whose file did not arrive is dropped again, since its number reaches nobody. A file
/// whose name no station stores (see WhyNotStored) gives FileNotOpened, and nothing is sent.
[[nodiscard]] int SendJobFile(const TransferOrder& order, const TransferTarget& target,
                              const TransferProgress& progress,
                              const TransferPatience& patience = {});

} // namespace lanlink
