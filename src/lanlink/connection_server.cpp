#include "lanlink/connection_server.h"

#include "platform/error.h"
#include "platform/log.h"

#include <fmt/format.h>

#include <cerrno>
#include <utility>

namespace lanlink {
namespace {

constexpr std::chrono::milliseconds AcceptRetryDelay{500};

} // namespace

ConnectionServer::ConnectionServer(platform::Ipv4 address, std::uint16_t port,
                                   std::size_t mostConnections, std::size_t mostPerPeer,
                                   std::string what, ConnectionPool::PeerClose peerClose)
    : listener_(port, address.Dotted()),
      connections_(mostConnections, mostPerPeer, log_, std::move(what), peerClose)
{}

void ConnectionServer::Start(ConnectionPool::Serve serve)
{
    acceptor_ = std::thread([this, serve = std::move(serve)] { AcceptConnections(serve); });
}

void ConnectionServer::Answer(platform::TcpSocket& socket, platform::ByteView answer)
{
    // Marked before the answer goes, which its peer may act on at once.
    connections_.Finishing(socket);
    socket.Send(answer);
}

void ConnectionServer::Stop()
{
    stopping_ = true;
    listener_.Shutdown();
    if (acceptor_.joinable())
        acceptor_.join();
    connections_.StopAll();
}

void ConnectionServer::AcceptConnections(const ConnectionPool::Serve& serve)
{
    // A failed accept, as when the process is out of descriptors, ends nothing: the server waits a
    // moment, so that connections can end and free what they hold, and accepts again.
    // Only the first failure of a run is logged, and the end of the run, which is logged also
    // where the first could not be, for want of descriptors.
    int failures = 0;
    for (;;) {
        try {
            // Wakes at least as often as the pool notes the connections' paces.
            auto socket = listener_.Accept(PaceSampleEvery);
            connections_.TakePaceSamples();
            if (stopping_)
                return;
            if (!socket)
                continue;
            if (std::exchange(failures, 0) > 0)
                platform::LogInfo(
                    fmt::format("The server at port {} takes connections again.", Port()));
            const std::string peer = PeerAddress(*socket).Dotted();
            (void)connections_.Start(std::move(*socket), peer, serve);
        } catch (const std::exception& failure) {
            if (failures++ == 0)
                platform::LogWarning(fmt::format(
                    "The server at port {} could not take a connection, and tries again every {} "
                    "ms: {}",
                    Port(), AcceptRetryDelay.count(), failure.what()));
            std::this_thread::sleep_for(AcceptRetryDelay);
        }
    }
}

platform::Ipv4 PeerAddress(const platform::TcpSocket& socket)
{
    const std::string& peer = socket.Peer();
    return platform::Ipv4::Parse(peer.substr(0, peer.find(':'))).value_or(platform::Ipv4::Any());
}

std::size_t DataIntake::Receive(platform::TcpSocket& socket, platform::ByteSpan buffer)
{
    socket.SetTimeout(patience_);
    std::size_t count = 0;
    try {
        count = socket.Receive(buffer);
    } catch (const platform::Error& failure) {
        if (failure.Code() == ETIMEDOUT)
            throw platform::Error(fmt::format("nothing came for {:g} s",
                                              std::chrono::duration<double>(patience_).count()));
        throw;
    }
    total_ += count;
    if (total_ > limits_.mostBytes)
        throw platform::Error(
            fmt::format("more than the {} bytes that are taken", limits_.mostBytes));
    return count;
}

std::size_t Deadline::Receive(platform::TcpSocket& socket, platform::ByteSpan buffer) const
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        end_ - std::chrono::steady_clock::now());
    if (left <= std::chrono::milliseconds::zero())
        throw platform::SystemError("receive from", socket.Peer(), ETIMEDOUT);
    socket.SetTimeout(left);
    return socket.Receive(buffer);
}

bool Deadline::ReceiveExactly(platform::TcpSocket& socket, platform::ByteSpan buffer) const
{
    while (!buffer.empty()) {
        const std::size_t count = Receive(socket, buffer);
        if (count == 0)
            return false;
        buffer = buffer.subspan(count);
    }
    return true;
}

} // namespace lanlink
