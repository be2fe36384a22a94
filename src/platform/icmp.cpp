#include "platform/icmp.h"

#include "platform/bytes.h"
#include "platform/clock.h"
#include "platform/log.h"
#include "platform/posix.h"
#include "platform/tcp.h"

#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace platform {
namespace {

constexpr std::uint8_t EchoRequest = 8;
constexpr std::uint8_t EchoReply = 0;
constexpr std::size_t ChecksumOffset = 2;
constexpr std::size_t HeaderSize = 8;
constexpr std::size_t FillerSize = 32;
constexpr std::size_t MaxPacketSize = 1024;

/// RFC 1071, of an even number of bytes.
std::uint16_t InternetChecksum(ByteView bytes)
{
    std::uint32_t sum = 0;
    for (ByteReader reader(bytes); !reader.AtEnd();)
        sum += reader.U16();
    while (sum > 0xFFFF)
        sum = (sum & 0xFFFF) + (sum >> 16);
    return static_cast<std::uint16_t>(~sum);
}

Bytes MakeRequest(std::uint64_t ticks)
{
    ByteWriter packet;
    packet.U8(EchoRequest).U8(0).U16(0).U16(static_cast<std::uint16_t>(::getpid())).U16(0);
    packet.U32(static_cast<std::uint32_t>(ticks)).Fill(FillerSize, 'E');
    const std::uint16_t checksum = InternetChecksum(packet.View());
    return packet.Seek(ChecksumOffset).U16(checksum).Release();
}

/// A raw socket gets every ICMP packet from the host, behind its IP header. A datagram socket gets
/// only its own replies, bare, and with an identifier that the kernel chose.
bool Answers(ByteView packet, ByteView request, bool raw)
{
    if (raw && !packet.empty()) {
        const std::size_t ipHeaderSize = (packet.front() & 0x0Fu) * 4;
        packet = packet.subspan(std::min(ipHeaderSize, packet.size()));
    }
    if (packet.size() < HeaderSize || packet.front() != EchoReply)
        return false;
    const auto identifier = [](ByteView bytes) {
        return ByteReader(bytes, ChecksumOffset + 2).U16();
    };
    return !raw || identifier(packet) == identifier(request);
}

std::optional<std::chrono::milliseconds> RoundTrip(in_addr address,
                                                   std::chrono::milliseconds timeout)
{
    constexpr int Flags = SOCK_CLOEXEC | SOCK_NONBLOCK;
    Descriptor socket(::socket(AF_INET, SOCK_DGRAM | Flags, IPPROTO_ICMP));
    const bool raw = !socket;
    if (raw)
        socket = Descriptor(::socket(AF_INET, SOCK_RAW | Flags, IPPROTO_ICMP));
    if (!socket) {
        LogWarning("Cannot send a ping: add this user's group to net.ipv4.ping_group_range.");
        return std::nullopt;
    }

    const std::uint64_t sent = TickCount();
    const Bytes request = MakeRequest(sent);
    const sockaddr_in peer{.sin_family = AF_INET, .sin_addr = address};
    if (::connect(socket.Get(), reinterpret_cast<const sockaddr*>(&peer), sizeof peer) != 0 ||
        ::send(socket.Get(), request.data(), request.size(), 0) < 0)
        return std::nullopt;

    const posix::Deadline deadline(timeout);
    std::array<std::uint8_t, MaxPacketSize> packet{};
    while (!deadline.Passed() && posix::WaitFor(socket.Get(), POLLIN, deadline)) {
        const ssize_t size = ::recv(socket.Get(), packet.data(), packet.size(), 0);
        if (size < 0 && errno != EAGAIN && errno != EINTR)
            break; // A router has said that the host cannot be reached.
        if (size > 0 && Answers(std::span(packet).first(size), request, raw))
            return std::chrono::milliseconds(TickCount() - sent);
    }
    return std::nullopt;
}

} // namespace

EchoResult Echo(const std::string& host, std::chrono::milliseconds timeout)
{
    const std::optional<std::string> dotted = ResolveHost(host);
    in_addr address{};
    if (!dotted || ::inet_pton(AF_INET, dotted->c_str(), &address) != 1)
        return {};
    return {*dotted, address.s_addr, RoundTrip(address, timeout)};
}

} // namespace platform
