#include "support/own_display.h"

#include <fmt/format.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

namespace test {

std::optional<OwnDisplay> StartDisplay(int width, int height)
{
    const std::string server = "/usr/bin/Xvfb";
    if (!std::filesystem::exists(server))
        return std::nullopt;
    // Numbered after this process, past any display that is in use, so that tests do not meet.
    int number = 100 + ::getpid() % 400;
    while (std::filesystem::exists(fmt::format("/tmp/.X{}-lock", number)))
        ++number;
    const std::string name = fmt::format(":{}", number);
    OwnDisplay display(name, platform::Process({server,
                                                {name, "-nolisten", "tcp", "-screen", "0",
                                                 fmt::format("{}x{}x24", width, height)}}));
    const std::string socket = fmt::format("/tmp/.X11-unix/X{}", number);
    for (int tries = 0; tries < 100 && !std::filesystem::exists(socket); ++tries)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (!std::filesystem::exists(socket))
        return std::nullopt;
    return display;
}

} // namespace test
