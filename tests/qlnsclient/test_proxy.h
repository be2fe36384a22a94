// Tinyproxy in front of the test's servers, asking for a user name and password, with its log in
// the scratch folder.
#pragma once

#include "support/folders.h"
#include "support/shell.h"
#include "support/stand_in.h"

#include <fmt/format.h>

#include <optional>
#include <string>

namespace test {

/// A proxy of the test's own that asks for a user name and password.
class Proxy {
public:
    Proxy()
    {
        port = std::stoi(
            Shell("python3 -c \"import socket\ns=socket.socket()\ns.bind(('127.0.0.1',0))\n"
                  "print(s.getsockname()[1])\""));
        WriteScratch("proxy.conf",
                     fmt::format("Port {}\nListen 127.0.0.1\nTimeout 60\nMaxClients 20\n"
                                 "Allow 127.0.0.1\nBasicAuth shop floor-secret\n"
                                 "LogFile \"{}\"\nLogLevel Info\n",
                                 port, Scratch("proxy.log").string()));
        process_.emplace(
            "the proxy",
            platform::Command{"tinyproxy", {"-d", "-c", Scratch("proxy.conf").string()}});
        process_->WaitUntil([&] { return Accepts(port); }, "the proxy to listen");
    }

    int port = 0;

private:
    std::optional<StandIn> process_;
};

} // namespace test
