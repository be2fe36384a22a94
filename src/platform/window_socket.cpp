#include "platform/window_socket.h"

#include "platform/local_address.h"
#include "platform/posix.h"

#include <fmt/format.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform {
namespace {

using posix::LocalAddress;

constexpr timeval SendLimit = {.tv_sec = 10};

bool ComesFromThisUser(const msghdr& header)
{
    const cmsghdr* control = CMSG_FIRSTHDR(&header);
    if (!control || control->cmsg_level != SOL_SOCKET || control->cmsg_type != SCM_CREDENTIALS)
        return false;
    ucred sender;
    std::memcpy(&sender, CMSG_DATA(control), sizeof sender);
    return sender.uid == ::getuid();
}

} // namespace

std::string WindowSocket::AddressOf(WindowId window)
{
    return posix::StationSocketName(fmt::format("{}", window));
}

bool WindowSocket::IsBound(const std::string& address)
{
    const LocalAddress target(address);
    return ::connect(WindowSocket().NativeHandle(), target.Generic(), target.length) == 0;
}

// Passing credentials also makes the kernel give an unbound sender an address to answer to.
WindowSocket::WindowSocket() : socket_(::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0))
{
    const int on = 1;
    if (!socket_ || ::setsockopt(socket_.Get(), SOL_SOCKET, SO_PASSCRED, &on, sizeof on) != 0 ||
        ::setsockopt(socket_.Get(), SOL_SOCKET, SO_SNDTIMEO, &SendLimit, sizeof SendLimit) != 0)
        posix::ThrowErrno("create", "a local socket");
}

bool WindowSocket::Bind(const std::string& address)
{
    const LocalAddress own(address);
    if (::bind(socket_.Get(), own.Generic(), own.length) == 0)
        return true;
    if (errno != EADDRINUSE)
        posix::ThrowErrno("name", "a local socket");
    return false;
}

bool WindowSocket::SendTo(const std::string& address, ByteView content) const
{
    if (content.size() > LargestDatagram)
        throw SystemError("send", "a window message", EMSGSIZE);
    const LocalAddress target(address);
    return posix::Retry([&] {
               return ::sendto(socket_.Get(), content.data(), content.size(), MSG_NOSIGNAL,
                               target.Generic(), target.length);
           }) >= 0;
}

std::optional<WindowSocket::Datagram> WindowSocket::Receive() const
{
    Bytes buffer(LargestDatagram);
    LocalAddress sender;
    iovec piece{buffer.data(), buffer.size()};
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(ucred))];
    msghdr header{.msg_name = &sender.local,
                  .msg_namelen = sender.length,
                  .msg_iov = &piece,
                  .msg_iovlen = 1,
                  .msg_control = control,
                  .msg_controllen = sizeof control};
    const ssize_t size = ::recvmsg(socket_.Get(), &header, MSG_DONTWAIT);
    if (size < 0 || (header.msg_flags & MSG_TRUNC) || !ComesFromThisUser(header))
        return std::nullopt;
    return Datagram{Bytes(buffer.begin(), buffer.begin() + size),
                    {sender.local.sun_path, std::max(header.msg_namelen, LocalAddress::NameOffset) -
                                                LocalAddress::NameOffset}};
}

} // namespace platform
