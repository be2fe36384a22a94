#include "lanlink/connection_server.h"

#include "platform/error.h"
#include "platform/log.h"

#include <fmt/format.h>

#include <algorithm>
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

void ConnectionServer::Stop()
{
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
            auto socket = listener_.Accept(std::chrono::hours(24 * 365));
            if (!socket)
                return; // shut down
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

void DataIntake::Count(std::size_t bytes)
{
    total_ += bytes;
    if (total_ > limits_.mostBytes)
        throw platform::Error(
            fmt::format("more than the {} bytes that are taken", limits_.mostBytes));
    inWindow_ += bytes;
    const auto now = std::chrono::steady_clock::now();
    if (limits_.floorBytesPerSecond == 0 || now - windowStart_ < limits_.window)
        return;
    const auto seconds = std::chrono::duration<double>(now - windowStart_).count();
    if (static_cast<double>(inWindow_) < static_cast<double>(limits_.floorBytesPerSecond) * seconds)
        TooSlow();
    windowStart_ = now;
    inWindow_ = 0;
}

std::size_t DataIntake::Receive(platform::TcpSocket& socket, platform::ByteSpan buffer)
{
    const auto patience = Patience();
    socket.SetTimeout(patience);
    std::size_t count = 0;
    try {
        count = socket.Receive(buffer);
    } catch (const platform::Error& failure) {
        // A wait cut short by the floor: the peer could not have kept up.
        if (failure.Code() == ETIMEDOUT && patience < patience_)
            TooSlow();
        throw;
    }
    Count(count);
    return count;
}

void DataIntake::TooSlow() const
{
    const auto seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - windowStart_).count();
    throw platform::Error(fmt::format("the data came slower than {} bytes a second: {} bytes in "
                                      "{:.0f} s",
                                      limits_.floorBytesPerSecond, inWindow_, seconds));
}

std::chrono::milliseconds DataIntake::Patience() const
{
    const auto patience = patience_;
    if (limits_.floorBytesPerSecond == 0)
        return patience;
    // Once the window is over, a peer still short of the floor cannot make it up in time: the
    // wait ends with the window, and a peer that is on pace never waits that long.
    const auto windowLeft = std::chrono::duration_cast<std::chrono::milliseconds>(
        windowStart_ + limits_.window - std::chrono::steady_clock::now());
    const auto needed =
        limits_.floorBytesPerSecond * static_cast<std::uint64_t>(limits_.window.count()) / 1000;
    if (inWindow_ >= needed)
        return patience;
    return std::clamp(windowLeft, std::chrono::milliseconds(1), patience);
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
