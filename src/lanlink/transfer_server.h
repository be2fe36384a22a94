// Receives the files of jobs from other stations into numbered job folders, each locked until its
// last file is whole.
#pragma once

#include "lanlink/connection_server.h"
#include "lanlink/destinations.h"
#include "lanlink/job_limits.h"
#include "lanlink/open_jobs.h"
#include "platform/tcp.h"
#include "platform/udp.h"

#include <chrono>
#include <functional>
#include <string>

namespace lanlink {

struct ServerOptions {
    platform::Ipv4 address = platform::Ipv4::Any();
    std::uint16_t port = 0;
    /// For the request of a connection.
    std::chrono::milliseconds requestPatience{30'000};
    /// The most that a file's sender may leave between two pieces: a sender is served as slowly
    /// as its link goes, and makes room for others only when all connections are taken.
    std::chrono::milliseconds dataPatience{120'000};
    /// A job's file is bounded by its sender's share and the disk's reserve, checked as it comes.
    IntakeLimits jobData;
    /// The remote sites list, an ini file of a few kilobytes, is taken up to this size.
    IntakeLimits sitesList{.mostBytes = LargestSitesList};
    std::size_t mostConnections = MostTransferConnections;
    /// For one peer address; its oldest go first when it opens more.
    std::size_t mostPerPeer = MostTransferConnectionsPerPeer;
    /// The free room of a folder's disk; by default as the file system tells it.
    RoomOf room;
};

class TransferServer {
public:
    /// Listens at once; throws platform::Error when it cannot.
    TransferServer(const ServerOptions& options, Destinations& destinations, OpenJobs& jobs);
    TransferServer(const TransferServer&) = delete;
    TransferServer& operator=(const TransferServer&) = delete;
    ~TransferServer() { Stop(); }

    std::uint16_t Port() const { return server_.Port(); }

    /// Ends the accepting thread and every connection.
    void Stop() { server_.Stop(); }

private:
    void Serve(platform::TcpSocket& socket);
    DiskRoom FreeRoom(const std::string& folder) const;

    ServerOptions options_;
    Destinations& destinations_;
    OpenJobs& jobs_;
    ConnectionServer server_;
};

} // namespace lanlink
