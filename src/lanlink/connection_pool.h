// The threads that serve one connection each, up to a limit in all and a smaller one for each peer,
// and that end when told to.
#pragma once

#include "platform/tcp.h"

#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace lanlink {

class ConnectionPool {
public:
    using Serve = std::function<void(platform::TcpSocket&)>;

    ConnectionPool(std::size_t limit, std::size_t perPeer) : limit_(limit), perPeer_(perPeer) {}
    ConnectionPool(const ConnectionPool&) = delete;
    ConnectionPool& operator=(const ConnectionPool&) = delete;
    ~ConnectionPool() { StopAll(); }

    /// Serves the connection from `peer` on a thread of its own. A peer that holds its share
    /// already loses its oldest connection to it, so that no peer locks the others out. False, and
    /// the connection is closed, when the limit is reached or the pool has stopped.
    bool Start(platform::TcpSocket socket, const std::string& peer, Serve serve);

    /// Ends every connection and waits for its thread.
    void StopAll();

private:
    struct Connection {
        Connection(platform::TcpSocket accepted, std::string peer)
            : socket(std::move(accepted)), peer(std::move(peer))
        {}
        /// Closed as soon as it has been served, under the pool's lock.
        std::optional<platform::TcpSocket> socket;
        std::string peer;
        std::thread thread;
        bool done = false;
        bool ending = false; ///< Shut down to make room, and about to be done.
    };

    void ReapFinished();
    /// Ends the oldest connections of `peer` until it holds fewer than its share.
    void MakeRoomFor(const std::string& peer);

    std::size_t limit_;
    std::size_t perPeer_;
    std::mutex mutex_;
    std::list<std::unique_ptr<Connection>> connections_;
    bool stopped_ = false;
};

} // namespace lanlink
