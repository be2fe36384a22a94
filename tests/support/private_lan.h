// A LAN link that stays on this machine: ports of the test process's own, and no broadcasts onto
// the machine's network, so that tests and stations running side by side do not hear each other.
#pragma once

#include "platform/ini_file.h"
#include "platform/paths.h"
#include "platform/station.h"

#include <functional>

#include <unistd.h>

namespace test {

/// The link's UDP port; the number server listens on the next port, the information server on
/// the one after.
inline int PrivateLanPort()
{
    return 20000 + static_cast<int>(::getpid() % 10000) * 3;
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
