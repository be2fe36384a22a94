// What the kernel keeps of a connection. Its own record of it is newer than the C library's, which
// lacks the byte counts, so this file sees only the kernel's.
#include "platform/tcp.h"

#include <linux/sockios.h>
#include <linux/tcp.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace platform {
namespace {

/// The record, and how much of it the kernel filled: an older kernel knows fewer of its fields.
std::optional<std::pair<tcp_info, socklen_t>> InfoOf(int socket)
{
    tcp_info info{};
    socklen_t size = sizeof info;
    if (::getsockopt(socket, IPPROTO_TCP, TCP_INFO, &info, &size) != 0)
        return std::nullopt;
    return std::pair{info, size};
}

/// The kernel's states of a connection whose peer has sent its end or its reset.
constexpr std::array<std::uint8_t, 5> PeerEndedStates{
    6 /* time wait */, 7 /* closed */, 8 /* close wait */, 9 /* last ack */, 11 /* closing */};

} // namespace

bool TcpSocket::PeerHasFinished() const
{
    const auto info = InfoOf(socket_.Get());
    return info &&
           std::ranges::find(PeerEndedStates, info->first.tcpi_state) != PeerEndedStates.end();
}

std::optional<std::chrono::milliseconds> TcpSocket::SinceDataReceived() const
{
    const auto info = InfoOf(socket_.Get());
    if (!info)
        return std::nullopt;
    return std::chrono::milliseconds(info->first.tcpi_last_data_recv);
}

std::optional<std::uint64_t> TcpSocket::Unacknowledged() const
{
    int queued = 0;
    if (::ioctl(socket_.Get(), SIOCOUTQ, &queued) != 0 || queued < 0)
        return std::nullopt;
    return static_cast<std::uint64_t>(queued);
}

std::optional<std::uint64_t> TcpSocket::BytesReceived() const
{
    const auto info = InfoOf(socket_.Get());
    if (!info || info->second < offsetof(tcp_info, tcpi_bytes_received) +
                                    sizeof info->first.tcpi_bytes_received)
        return std::nullopt;
    return info->first.tcpi_bytes_received;
}

} // namespace platform
