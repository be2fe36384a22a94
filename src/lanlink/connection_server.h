// A listening socket and the thread that accepts on it: the frame of the link's servers, each
// connection served on a thread of its own.
#pragma once

#include "lanlink/connection_pool.h"
#include "platform/tcp.h"
#include "platform/udp.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace lanlink {

class ConnectionServer {
public:
    /// Listens at once, and throws platform::Error when it cannot; accepts from Start on.
    /// `what` names the server in the log; `peerClose` says what the close of a peer means to
    /// its connection.
    ConnectionServer(platform::Ipv4 address, std::uint16_t port, std::size_t mostConnections,
                     std::size_t mostPerPeer, std::string what,
                     ConnectionPool::PeerClose peerClose);
    ConnectionServer(const ConnectionServer&) = delete;
    ConnectionServer& operator=(const ConnectionServer&) = delete;
    ~ConnectionServer() { Stop(); }

    std::uint16_t Port() const { return listener_.Port(); }
    /// For what the connections' peers do.
    PeerLog& Log() { return log_; }

    /// Hands every connection accepted to `serve`, on a thread of its own. Over the limit a
    /// connection is closed unanswered, and the peer may try again; a peer over its share loses
    /// its oldest connection instead.
    void Start(ConnectionPool::Serve serve);

    /// Sends the answer of the connection served on `socket`, which then only ends: from now on
    /// it is no peer's, so that a peer that asks again the moment it has the answer is a newcomer,
    /// and it is never closed to make room.
    void Answer(platform::TcpSocket& socket, platform::ByteView answer);

    /// Whether the connection served on `socket` was closed to make room for another.
    [[nodiscard]] bool ClosedForRoom(const platform::TcpSocket& socket)
    {
        return connections_.ClosedForRoom(socket);
    }

    /// Ends the accepting thread and every connection.
    void Stop();
    /// Whether Stop has begun.
    [[nodiscard]] bool Stopping() const { return stopping_; }

private:
    void AcceptConnections(const ConnectionPool::Serve& serve);

    platform::TcpListener listener_;
    PeerLog log_;
    ConnectionPool connections_;
    std::atomic<bool> stopping_ = false;
    std::thread acceptor_;
};

/// The address of the peer of a connection; Any when it is not an IPv4 address.
[[nodiscard]] platform::Ipv4 PeerAddress(const platform::TcpSocket& socket);

/// What the data of one connection may come to in all.
struct IntakeLimits {
    std::uint64_t mostBytes = UINT64_MAX;
};

/// The data of one connection, as they come. A peer may be as slow as its link, and pause: only
/// a wait in which nothing at all arrives ends it. What makes room for other senders, when all
/// connections are taken, is the pool's.
class DataIntake {
public:
    /// `patience` is the most that a peer may leave between two pieces.
    DataIntake(IntakeLimits limits, std::chrono::milliseconds patience)
        : limits_(limits), patience_(patience)
    {}

    /// The next piece, at least one byte, or 0 when the peer has finished. Throws platform::Error,
    /// saying which bound was broken, when the data come to more than the most, and when nothing
    /// arrives for the patience.
    [[nodiscard]] std::size_t Receive(platform::TcpSocket& socket, platform::ByteSpan buffer);

private:
    IntakeLimits limits_;
    std::chrono::milliseconds patience_;
    std::uint64_t total_ = 0;
};

/// The time by which a whole request line or record must have come. A peer that sends a byte at a
/// time keeps each wait short, so only the whole is bounded.
class Deadline {
public:
    explicit Deadline(std::chrono::milliseconds patience)
        : end_(std::chrono::steady_clock::now() + patience)
    {}

    /// What has arrived, at least one byte, or 0 when the peer has finished; throws a timeout once
    /// the time is up.
    [[nodiscard]] std::size_t Receive(platform::TcpSocket& socket, platform::ByteSpan buffer) const;
    /// False when the peer finished first; throws a timeout once the time is up.
    [[nodiscard]] bool ReceiveExactly(platform::TcpSocket& socket, platform::ByteSpan buffer) const;

private:
    std::chrono::steady_clock::time_point end_;
};

} // namespace lanlink
