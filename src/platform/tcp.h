// TCP over IPv4, with a time limit on every wait. Failures throw Error; when a limit passes, its
// code is ETIMEDOUT.
#pragma once

#include "platform/bytes.h"
#include "platform/descriptor.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

/// The dotted address of a host name or address; none when it is unknown.
std::optional<std::string> ResolveHost(const std::string& host);

class TcpSocket {
public:
    /// `timeout` limits the connecting, and is the first value of SetTimeout. A `localPort` of 0
    /// takes any; an empty `localAddress` leaves the choice to the routes.
    static TcpSocket Connect(const std::string& host, std::uint16_t port,
                             std::chrono::milliseconds timeout, std::uint16_t localPort = 0,
                             const std::string& localAddress = {});

    /// The same kind of stream, to a TcpListener::Local of this station.
    static TcpSocket ConnectLocal(std::string_view name, std::chrono::milliseconds timeout);

    /// How long the peer may take no data, or send none.
    void SetTimeout(std::chrono::milliseconds timeout) { timeout_ = timeout; }

    void Send(ByteView bytes);
    void Send(std::string_view text);
    /// What the socket takes of `bytes` at once, at least one byte: it waits for room only while
    /// it takes none.
    [[nodiscard]] std::size_t SendSome(ByteView bytes);

    /// What has arrived, at least one byte; 0 when the peer has finished.
    [[nodiscard]] std::size_t Receive(ByteSpan buffer);
    /// False when the peer finished before the buffer was full.
    [[nodiscard]] bool ReceiveExactly(ByteSpan buffer);
    /// How long ago the peer's last data came in, whether read yet or not; none when the system
    /// cannot say.
    [[nodiscard]] std::optional<std::chrono::milliseconds> SinceDataReceived() const;
    /// How many bytes the peer has sent on this connection, read yet or not; none when the system
    /// cannot say.
    [[nodiscard]] std::optional<std::uint64_t> BytesReceived() const;
    /// Whether the peer has closed its side or reset the connection, whether what it sent has
    /// been read yet or not; false when the system cannot say.
    [[nodiscard]] bool PeerHasFinished() const;
    /// What may still arrive, seen without waiting: More while the peer may send; PeerFinished
    /// once it has closed its side, after what has arrived; Broken once the connection was reset,
    /// or shut down here.
    enum class Inflow { More, PeerFinished, Broken };
    [[nodiscard]] Inflow InflowNow() const;
    /// The bytes that have arrived and have not been read yet.
    [[nodiscard]] std::size_t Unread() const;
    /// Whether Receive would return at once.
    [[nodiscard]] bool WaitReadable(std::chrono::milliseconds timeout) const;
    /// Whether SendSome would return at once.
    [[nodiscard]] bool WaitWritable(std::chrono::milliseconds timeout) const;

    /// Tells the peer that nothing more will be sent.
    void FinishSending();
    /// Ends both directions; may be called from another thread to end a wait.
    void Shutdown();
    /// While on, closing the socket, also by the death of the process, resets the connection: the
    /// peer gets an error in place of the end of the stream.
    void ResetOnClose(bool on);

    /// "address:port".
    const std::string& Peer() const { return peer_; }
    int NativeHandle() const { return socket_.Get(); }

private:
    friend class TcpListener;
    TcpSocket(Descriptor socket, std::string peer, std::chrono::milliseconds timeout);

    Descriptor socket_;
    std::string peer_;
    std::chrono::milliseconds timeout_;
};

class TcpListener {
public:
    static constexpr const char* ThisMachineOnly = "127.0.0.1";
    static constexpr const char* AllAddresses = "0.0.0.0";

    /// Port 0 takes a free one.
    explicit TcpListener(std::uint16_t port = 0, const std::string& address = ThisMachineOnly);

    /// Listens under a name, for the processes of this user and station only.
    static TcpListener Local(std::string_view name);

    std::uint16_t Port() const;

    /// None when nobody connects in time, or after Shutdown. The socket's own limit starts as 30
    /// seconds.
    std::optional<TcpSocket> Accept(std::chrono::milliseconds timeout);

    /// Stops listening; may be called from another thread to end an Accept.
    void Shutdown();

    int NativeHandle() const { return socket_.Get(); }

private:
    explicit TcpListener(Descriptor listening) : socket_(std::move(listening)) {}

    Descriptor socket_;
};

} // namespace platform
