// A web server of the test's own, serving the files of one folder on this machine.
#pragma once

#include "support/stand_in.h"

#include <filesystem>
#include <string>

namespace test {

class WebServer {
public:
    explicit WebServer(const std::filesystem::path& folder)
        : process_("the web server",
                   platform::Command{"python3",
                                     {"-u", "-m", "http.server", "--bind", "127.0.0.1", "0",
                                      "--directory", folder.string()}}),
          port_(std::stoi(process_.WaitForOutput("port (\\d+) \\(", "the web server to listen")))
    {}

    int Port() const { return port_; }

private:
    StandIn process_;
    int port_;
};

} // namespace test
