// The threads that serve one connection each, up to a limit, and that end when told to.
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

    explicit ConnectionPool(std::size_t limit) : limit_(limit) {}
    ConnectionPool(const ConnectionPool&) = delete;
    ConnectionPool& operator=(const ConnectionPool&) = delete;
    ~ConnectionPool() { StopAll(); }

    /// Serves the connection on a thread of its own. False, and the connection is closed, when the
    /// limit is reached or the pool has stopped.
    bool Start(platform::TcpSocket socket, Serve serve);

    /// Ends every connection and waits for its thread.
    void StopAll();

private:
    struct Connection {
        explicit Connection(platform::TcpSocket accepted) : socket(std::move(accepted)) {}
        /// Closed as soon as it has been served, under the pool's lock.
        std::optional<platform::TcpSocket> socket;
        std::thread thread;
        bool done = false;
    };

    void ReapFinished();

    std::size_t limit_;
    std::mutex mutex_;
    std::list<std::unique_ptr<Connection>> connections_;
    bool stopped_ = false;
};

} // namespace lanlink
