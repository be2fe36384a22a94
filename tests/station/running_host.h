// The real print host, running on the test's station.
#pragma once

#include "platform/process.h"
#include "plotengine/print_rig.h"

namespace test {

/// Returns once it takes sets.
inline platform::Process StartHost(std::vector<std::string> arguments)
{
    platform::Process host({BinaryPath("plotter"), std::move(arguments)});
    const auto settled = [&] {
        return !host.IsRunning() || platform::FindWindowByTag(platform::PrintHostTag);
    };
    if (!Eventually(settled) || !host.IsRunning())
        throw std::runtime_error(host.ErrorOutput());
    return host;
}

} // namespace test
