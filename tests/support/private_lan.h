// A LAN link that stays on this machine: ports of the test process's own, and no broadcasts onto
// the machine's network, so that tests and stations running side by side do not hear each other.
#pragma once

#include "platform/ini_file.h"
#include "platform/paths.h"
#include "platform/station.h"

#include <functional>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace test {

namespace detail {

/// Whether nothing on this machine holds `port` of any address. Bound without SO_REUSEADDR, so that
/// a socket of another process counts whatever its own options.
inline bool PortIsFree(int type, int port)
{
    const int probe = ::socket(AF_INET, type | SOCK_CLOEXEC, 0);
    if (probe < 0)
        return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    const bool free =
        ::bind(probe, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(probe);
    return free;
}

} // namespace detail

/// The link's UDP port; the number server listens on the next port, the information server on
/// the one after. Chosen once per process: below the ports that the system hands to outgoing
/// connections (from 32768), so that no connection of another test takes one before the link
/// binds it, and starting from the process id, passing over the ports that another process holds.
inline int PrivateLanPort()
{
    constexpr int First = 20000, Slots = 4000;
    static const int port = [] {
        const int start = static_cast<int>(::getpid() % Slots);
        for (int step = 0; step < Slots; ++step) {
            const int candidate = First + (start + step) % Slots * 3;
            if (detail::PortIsFree(SOCK_DGRAM, candidate) &&
                detail::PortIsFree(SOCK_STREAM, candidate + 1) &&
                detail::PortIsFree(SOCK_STREAM, candidate + 2))
                return candidate;
        }
        return First + start * 3;
    }();
    return port;
}

/// Whether a LAN link of this process holds the private port already: one that an earlier test
/// started, with the settings that that test wrote, which the link reads once, as it starts.
inline bool PrivateLanRuns()
{
    return !detail::PortIsFree(SOCK_DGRAM, PrivateLanPort());
}

/// Writes the station's "lanlink.ini" with the private ports; `more` adds the test's own keys.
inline void WritePrivateLanLink(const std::function<void(platform::IniFile&)>& more = {})
{
    const int port = PrivateLanPort();
    platform::IniFile ini;
    ini.SetInt("LanLink", "UDPPort", port);
    ini.SetInt("LanLink", "SendBCast", 0);
    ini.SetInt("Vendrask", "NrPort", port + 1);
    ini.SetInt("InfoServer", "InfoPort", port + 2);
    if (more)
        more(ini);
    ini.Save(platform::JoinPath(platform::WindowsFolder(), "lanlink.ini"));
}

} // namespace test
