// The folders into which a peer may send: this server's base folder, the queues this station
// shares, as it announced them, and a folder that waits for the remote sites list.
#pragma once

#include "lanlink/queue_shares.h"
#include "platform/udp.h"

#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lanlink {

/// The name under which the remote sites list is delivered and read.
inline constexpr std::string_view RemoteSitesFileName = "ploviweb.ini";

class Destinations {
public:
    /// The base folder takes jobs only where it is one of the queues shared, or `baseTakesJobs`.
    Destinations(std::string base, const QueueShares& shares, bool baseTakesJobs = false);

    /// The local folder for a request's folder field. `oneFile` is a file for the folder itself
    /// rather than for a job in it, which only a delivery that this station expects from this peer
    /// may be, under the name expected (`name` is the file's name without its folder). None for a
    /// folder that nobody here offered to this peer.
    [[nodiscard]] std::optional<std::string> Resolve(std::string_view field, platform::Ipv4 peer,
                                                     bool oneFile, std::string_view name = {});

    /// `server` may deliver one file into `folder`, as asked of its info service, under the name
    /// that the station reads there; another name would replace a file that it reads as its own.
    void ExpectDelivery(const std::string& folder, platform::Ipv4 server,
                        std::string name = std::string(RemoteSitesFileName));
    void ForgetDelivery(const std::string& folder, platform::Ipv4 server);

    const std::string& Base() const { return base_; }

private:
    struct Expected {
        std::string folder;
        platform::Ipv4 server;
        std::string name;
    };

    std::string base_;
    const QueueShares& shares_;
    bool baseTakesJobs_;
    std::mutex mutex_;
    std::vector<Expected> expected_;
};

} // namespace lanlink
