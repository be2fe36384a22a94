// A listening socket and the thread that accepts on it: the frame of the link's servers, each
// connection served on a thread of its own.
#pragma once

#include "lanlink/connection_pool.h"
#include "platform/tcp.h"
#include "platform/udp.h"

#include <thread>

namespace lanlink {

class ConnectionServer {
public:
    /// Listens at once, and throws platform::Error when it cannot; accepts from Start on.
    ConnectionServer(platform::Ipv4 address, std::uint16_t port, std::size_t mostConnections);
    ConnectionServer(const ConnectionServer&) = delete;
    ConnectionServer& operator=(const ConnectionServer&) = delete;
    ~ConnectionServer() { Stop(); }

    std::uint16_t Port() const { return listener_.Port(); }

    /// Hands every connection accepted to `serve`, on a thread of its own. Over the limit a
    /// connection is closed unanswered, and the peer may try again.
    void Start(ConnectionPool::Serve serve);

    /// Ends the accepting thread and every connection.
    void Stop();

private:
    void AcceptConnections(const ConnectionPool::Serve& serve);

    platform::TcpListener listener_;
    ConnectionPool connections_;
    std::thread acceptor_;
};

/// The address of the peer of a connection; Any when it is not an IPv4 address.
[[nodiscard]] platform::Ipv4 PeerAddress(const platform::TcpSocket& socket);

} // namespace lanlink
