// Tinyproxy in front of the test's servers, asking for a user name and password, with its log in
// the scratch folder.
#pragma once

#include "support/folders.h"
#include "support/shell.h"

#include <fmt/format.h>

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
        Shell(fmt::format("tinyproxy -d -c proxy.conf > proxy.out 2>&1 & echo $! > proxy.pid;"
                          "until python3 -c \"import socket; socket.create_connection(("
                          "'127.0.0.1', {}))\" 2>/dev/null; do kill -0 $! || {{ cat proxy.out;"
                          " exit 1; }}; sleep 0.05; done",
                          port));
    }
    ~Proxy() { TryShell("kill -9 $(cat proxy.pid)"); }
    int port = 0;
};

} // namespace test
