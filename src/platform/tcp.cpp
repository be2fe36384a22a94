#include "platform/tcp.h"

#include "platform/local_address.h"
#include "platform/posix.h"

#include <arpa/inet.h>
#include <fmt/format.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace platform {
namespace {

using posix::Deadline;
using posix::ThrowErrno;

constexpr int SocketFlags = SOCK_CLOEXEC | SOCK_NONBLOCK;
constexpr std::chrono::seconds AcceptedSocketTimeout(30);

struct Address {
    sockaddr* Generic() { return reinterpret_cast<sockaddr*>(&internet); }
    std::uint16_t Port() const { return ntohs(internet.sin_port); }
    std::string Name() const { return fmt::format("{}:{}", Host(), Port()); }
    std::string Host() const
    {
        char text[INET_ADDRSTRLEN] = {};
        ::inet_ntop(AF_INET, &internet.sin_addr, text, sizeof text);
        return text;
    }

    sockaddr_in internet{.sin_family = AF_INET};
    socklen_t length = sizeof internet;
};

std::optional<Address> LookUp(const std::string& host, std::uint16_t port)
{
    const addrinfo wanted{.ai_family = AF_INET, .ai_socktype = SOCK_STREAM};
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.c_str(), nullptr, &wanted, &found) != 0)
        return std::nullopt;
    Address address;
    std::memcpy(&address.internet, found->ai_addr, sizeof address.internet);
    ::freeaddrinfo(found);
    address.internet.sin_port = htons(port);
    return address;
}

Address AddressOf(const std::string& host, std::uint16_t port)
{
    const auto address = LookUp(host, port);
    if (!address)
        throw Error(fmt::format("No machine named \"{}\" is known.", host), EHOSTUNREACH);
    return *address;
}

Descriptor NewSocket(int family = AF_INET)
{
    Descriptor socket(::socket(family, SOCK_STREAM | SocketFlags, 0));
    if (!socket)
        ThrowErrno("create", "a network socket");
    return socket;
}

void Bind(const Descriptor& socket, Address address)
{
    const int on = 1;
    ::setsockopt(socket.Get(), SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    if (::bind(socket.Get(), address.Generic(), address.length) != 0)
        ThrowErrno("use the port", address.Name());
}

/// Tries `call` until it moves bytes or fails, and waits for `events` in between.
template <class Call>
std::size_t WhenReady(const TcpSocket& socket, short events, const Deadline& deadline,
                      std::string_view action, Call call)
{
    while (true) {
        if (const ssize_t count = posix::Retry(call); count >= 0)
            return static_cast<std::size_t>(count);
        if (errno != EAGAIN)
            ThrowErrno(action, socket.Peer());
        if (!posix::WaitFor(socket.NativeHandle(), events, deadline))
            throw SystemError(action, socket.Peer(), ETIMEDOUT);
    }
}

} // namespace

std::optional<std::string> ResolveHost(const std::string& host)
{
    const auto address = LookUp(host, 0);
    return address ? std::optional(address->Host()) : std::nullopt;
}

TcpSocket::TcpSocket(Descriptor socket, std::string peer, std::chrono::milliseconds timeout)
    : socket_(std::move(socket)), peer_(std::move(peer)), timeout_(timeout)
{}

TcpSocket TcpSocket::Connect(const std::string& host, std::uint16_t port,
                             std::chrono::milliseconds timeout, std::uint16_t localPort,
                             const std::string& localAddress)
{
    Address address = AddressOf(host, port);
    Descriptor socket = NewSocket();
    if (localPort != 0 || !localAddress.empty())
        Bind(socket,
             AddressOf(localAddress.empty() ? TcpListener::AllAddresses : localAddress, localPort));

    int error = ::connect(socket.Get(), address.Generic(), address.length) == 0 ? 0 : errno;
    if (error == EINPROGRESS) {
        error = ETIMEDOUT;
        if (socklen_t size = sizeof error; posix::WaitFor(socket.Get(), POLLOUT, Deadline(timeout)))
            ::getsockopt(socket.Get(), SOL_SOCKET, SO_ERROR, &error, &size);
    }
    if (error != 0)
        throw SystemError("connect to", fmt::format("{}:{}", host, port), error);
    return {std::move(socket), address.Name(), timeout};
}

TcpSocket TcpSocket::ConnectLocal(std::string_view name, std::chrono::milliseconds timeout)
{
    const posix::LocalAddress address(posix::StationSocketName(name));
    Descriptor socket = NewSocket(AF_UNIX);
    if (::connect(socket.Get(), address.Generic(), address.length) != 0)
        ThrowErrno("connect to", name);
    if (!posix::PeerIsThisUser(socket.Get()))
        throw SystemError("connect to", name, EACCES);
    return {std::move(socket), std::string(name), timeout};
}

void TcpSocket::Send(ByteView bytes)
{
    while (!bytes.empty())
        bytes = bytes.subspan(SendSome(bytes));
}

std::size_t TcpSocket::SendSome(ByteView bytes)
{
    return WhenReady(*this, POLLOUT, Deadline(timeout_), "send to", [&] {
        return ::send(socket_.Get(), bytes.data(), bytes.size(), MSG_NOSIGNAL);
    });
}

void TcpSocket::Send(std::string_view text)
{
    Send(AsBytes(text));
}

std::size_t TcpSocket::Receive(ByteSpan buffer)
{
    return WhenReady(*this, POLLIN, Deadline(timeout_), "receive from",
                     [&] { return ::recv(socket_.Get(), buffer.data(), buffer.size(), 0); });
}

bool TcpSocket::ReceiveExactly(ByteSpan buffer)
{
    while (!buffer.empty()) {
        const std::size_t count = Receive(buffer);
        if (count == 0)
            return false;
        buffer = buffer.subspan(count);
    }
    return true;
}

TcpSocket::Inflow TcpSocket::InflowNow() const
{
    pollfd watched{socket_.Get(), POLLRDHUP, 0};
    if (::poll(&watched, 1, 0) < 0)
        ThrowErrno("wait for", peer_);
    if ((watched.revents & (POLLHUP | POLLERR)) != 0)
        return Inflow::Broken;
    return (watched.revents & POLLRDHUP) != 0 ? Inflow::PeerFinished : Inflow::More;
}

std::size_t TcpSocket::Unread() const
{
    int unread = 0;
    if (::ioctl(socket_.Get(), FIONREAD, &unread) != 0)
        ThrowErrno("read from", peer_);
    return static_cast<std::size_t>(unread);
}

bool TcpSocket::WaitReadable(std::chrono::milliseconds timeout) const
{
    return posix::WaitFor(socket_.Get(), POLLIN, Deadline(timeout));
}

bool TcpSocket::WaitWritable(std::chrono::milliseconds timeout) const
{
    return posix::WaitFor(socket_.Get(), POLLOUT, Deadline(timeout));
}

void TcpSocket::FinishSending()
{
    if (::shutdown(socket_.Get(), SHUT_WR) != 0)
        ThrowErrno("send to", peer_);
}

void TcpSocket::ResetOnClose(bool on)
{
    const linger option = {.l_onoff = on, .l_linger = 0};
    ::setsockopt(socket_.Get(), SOL_SOCKET, SO_LINGER, &option, sizeof option);
}

void TcpSocket::Shutdown()
{
    ::shutdown(socket_.Get(), SHUT_RDWR);
}

TcpListener::TcpListener(std::uint16_t port, const std::string& address) : socket_(NewSocket())
{
    Bind(socket_, AddressOf(address, port));
    if (::listen(socket_.Get(), SOMAXCONN) != 0)
        ThrowErrno("listen on", address);
}

TcpListener TcpListener::Local(std::string_view name)
{
    const posix::LocalAddress address(posix::StationSocketName(name));
    Descriptor socket = NewSocket(AF_UNIX);
    if (::bind(socket.Get(), address.Generic(), address.length) != 0 ||
        ::listen(socket.Get(), SOMAXCONN) != 0)
        ThrowErrno("listen on", name);
    return TcpListener(std::move(socket));
}

std::uint16_t TcpListener::Port() const
{
    Address own;
    ::getsockname(socket_.Get(), own.Generic(), &own.length);
    return own.Port();
}

std::optional<TcpSocket> TcpListener::Accept(std::chrono::milliseconds timeout)
{
    const Deadline deadline(timeout);
    while (posix::WaitFor(socket_.Get(), POLLIN, deadline)) {
        Address peer;
        Descriptor accepted(::accept4(socket_.Get(), peer.Generic(), &peer.length, SocketFlags));
        const bool local = peer.internet.sin_family == AF_UNIX;
        if (accepted && (!local || posix::PeerIsThisUser(accepted.Get())))
            return TcpSocket(std::move(accepted), local ? "this station" : peer.Name(),
                             AcceptedSocketTimeout);
        // A listening socket that was shut down is no longer listening.
        if (!accepted && errno == EINVAL)
            return std::nullopt;
        if (!accepted && errno != EAGAIN && errno != ECONNABORTED && errno != EINTR)
            ThrowErrno("accept", "a connection");
    }
    return std::nullopt;
}

void TcpListener::Shutdown()
{
    ::shutdown(socket_.Get(), SHUT_RDWR);
}

} // namespace platform
