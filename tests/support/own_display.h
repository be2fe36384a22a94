// An X display of a test's own, for what only a real window system shows.
#pragma once

#include "platform/process.h"

#include <optional>
#include <string>

namespace test {

/// An Xvfb server. Its server is asked to end, as a kill would leave its lock and socket behind in
/// /tmp.
struct OwnDisplay {
    std::string name;
    platform::Process server;

    OwnDisplay(std::string name, platform::Process server)
        : name(std::move(name)), server(std::move(server))
    {}
    OwnDisplay(OwnDisplay&&) = default;
    ~OwnDisplay() { server.Terminate(); }
};

/// A display of the test's own, or none where Xvfb is not installed or does not start. Its screen
/// is `width` x `height` in true colour.
std::optional<OwnDisplay> StartDisplay(int width = 1280, int height = 1024);

} // namespace test
