#include "platform/udp.h"

#include "platform/posix.h"

#include <arpa/inet.h>
#include <charconv>
#include <cstring>
#include <fmt/format.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>

namespace platform {
namespace {

using posix::ThrowErrno;

sockaddr_in SocketAddress(Ipv4 address, std::uint16_t port)
{
    return {.sin_family = AF_INET, .sin_port = htons(port), .sin_addr = {htonl(address.value)}};
}

Ipv4 AddressOf(const sockaddr* generic)
{
    sockaddr_in internet{};
    std::memcpy(&internet, generic, sizeof internet);
    return {ntohl(internet.sin_addr.s_addr)};
}

} // namespace

std::optional<Ipv4> Ipv4::Parse(std::string_view dotted)
{
    std::array<std::uint8_t, 4> parts{};
    const char* at = dotted.data();
    const char* const end = dotted.data() + dotted.size();
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0 && (at == end || *at++ != '.'))
            return std::nullopt;
        unsigned part = 256;
        const auto [next, error] = std::from_chars(at, end, part);
        if (error != std::errc() || part > 255 || next - at > 3)
            return std::nullopt;
        parts[i] = static_cast<std::uint8_t>(part);
        at = next;
    }
    return at == end ? std::optional(FromParts(parts)) : std::nullopt;
}

std::string Ipv4::Dotted() const
{
    const auto parts = Parts();
    return fmt::format("{}.{}.{}.{}", parts[0], parts[1], parts[2], parts[3]);
}

std::optional<HostAddress> LookUpHost(const std::string& host)
{
    const addrinfo wanted{.ai_flags = AI_CANONNAME, .ai_family = AF_INET};
    addrinfo* found = nullptr;
    if (host.empty() || ::getaddrinfo(host.c_str(), nullptr, &wanted, &found) != 0)
        return std::nullopt;
    HostAddress result{found->ai_canonname ? found->ai_canonname : host, AddressOf(found->ai_addr)};
    ::freeaddrinfo(found);
    return result;
}

std::optional<std::string> NameOfAddress(Ipv4 address)
{
    const sockaddr_in internet = SocketAddress(address, 0);
    char name[NI_MAXHOST] = {};
    if (::getnameinfo(reinterpret_cast<const sockaddr*>(&internet), sizeof internet, name,
                      sizeof name, nullptr, 0, NI_NAMEREQD) != 0)
        return std::nullopt;
    return name;
}

std::vector<NetworkAdapter> ListNetworkAdapters()
{
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0)
        ThrowErrno("list", "the network adapters");
    std::vector<NetworkAdapter> adapters;
    for (const ifaddrs* entry = list; entry; entry = entry->ifa_next) {
        if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET)
            continue;
        NetworkAdapter& adapter = adapters.emplace_back();
        adapter.name = entry->ifa_name;
        adapter.address = AddressOf(entry->ifa_addr);
        if ((entry->ifa_flags & IFF_BROADCAST) && entry->ifa_broadaddr)
            adapter.broadcast = AddressOf(entry->ifa_broadaddr);
        adapter.up = (entry->ifa_flags & IFF_UP) && (entry->ifa_flags & IFF_RUNNING);
        adapter.loopback = entry->ifa_flags & IFF_LOOPBACK;
    }
    ::freeifaddrs(list);
    return adapters;
}

UdpSocket::UdpSocket(Ipv4 address, std::uint16_t port, bool broadcast)
    : socket_(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0)),
      stop_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
{
    if (!socket_ || !stop_)
        ThrowErrno("create", "a network socket");
    const int on = 1;
    ::setsockopt(socket_.Get(), SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    if (broadcast && ::setsockopt(socket_.Get(), SOL_SOCKET, SO_BROADCAST, &on, sizeof on) != 0)
        ThrowErrno("allow broadcast on", "a network socket");
    const sockaddr_in own = SocketAddress(address, port);
    if (::bind(socket_.Get(), reinterpret_cast<const sockaddr*>(&own), sizeof own) != 0)
        ThrowErrno("use the port", fmt::format("{}:{}", address.Dotted(), port));
}

void UdpSocket::SendTo(ByteView datagram, UdpEndpoint to)
{
    const sockaddr_in target = SocketAddress(to.address, to.port);
    const ssize_t sent = posix::Retry([&] {
        return ::sendto(socket_.Get(), datagram.data(), datagram.size(), MSG_NOSIGNAL,
                        reinterpret_cast<const sockaddr*>(&target), sizeof target);
    });
    if (sent < 0)
        ThrowErrno("send to", fmt::format("{}:{}", to.address.Dotted(), to.port));
}

std::optional<UdpSocket::Received>
UdpSocket::Receive(ByteSpan buffer, std::optional<std::chrono::milliseconds> timeout)
{
    const posix::Deadline deadline = timeout ? posix::Deadline(*timeout) : posix::Deadline::Never();
    while (true) {
        sockaddr_in from{};
        socklen_t length = sizeof from;
        const ssize_t size = posix::Retry([&] {
            return ::recvfrom(socket_.Get(), buffer.data(), buffer.size(), MSG_TRUNC,
                              reinterpret_cast<sockaddr*>(&from), &length);
        });
        if (size >= 0)
            return Received{std::min(static_cast<std::size_t>(size), buffer.size()),
                            {{ntohl(from.sin_addr.s_addr)}, ntohs(from.sin_port)}};
        if (errno != EAGAIN && errno != ECONNREFUSED)
            ThrowErrno("receive on", "a network socket");

        pollfd waits[] = {{.fd = socket_.Get(), .events = POLLIN},
                          {.fd = stop_.Get(), .events = POLLIN}};
        const auto left = deadline.Left();
        const int ready = posix::Retry([&] {
            return ::poll(waits, 2,
                          static_cast<int>(std::min<std::int64_t>(left.count(), INT32_MAX)));
        });
        if (ready < 0)
            ThrowErrno("wait on", "a network socket");
        if (ready == 0 || waits[1].revents)
            return std::nullopt;
    }
}

void UdpSocket::Shutdown()
{
    ::eventfd_write(stop_.Get(), 1);
}

std::uint16_t UdpSocket::Port() const
{
    sockaddr_in own{};
    socklen_t length = sizeof own;
    ::getsockname(socket_.Get(), reinterpret_cast<sockaddr*>(&own), &length);
    return ntohs(own.sin_port);
}

} // namespace platform
