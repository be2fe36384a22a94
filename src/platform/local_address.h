// Addresses and peers of local sockets. Not for use outside the platform layer.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <sys/socket.h>
#include <sys/un.h>

namespace platform::posix {

/// An abstract socket name that belongs to this user and this station.
std::string StationSocketName(std::string_view name);

/// Whether the other end of a connected local socket belongs to this user.
bool PeerIsThisUser(int socket);

struct LocalAddress {
    static constexpr socklen_t NameOffset = offsetof(sockaddr_un, sun_path);

    LocalAddress() = default;
    explicit LocalAddress(const std::string& name)
        : length(NameOffset +
                 static_cast<socklen_t>(name.copy(local.sun_path, sizeof local.sun_path)))
    {}

    const sockaddr* Generic() const { return reinterpret_cast<const sockaddr*>(&local); }

    sockaddr_un local{.sun_family = AF_UNIX};
    socklen_t length = sizeof local;
};

} // namespace platform::posix
