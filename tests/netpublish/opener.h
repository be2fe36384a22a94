// A desktop opener that records what it was handed, in place of the desktop's own.
#pragma once

#include "support/folders.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace netpublish::test {

class RecordingOpener {
public:
    RecordingOpener()
    {
        const std::filesystem::path script = ::test::WriteScratch(
            "opener/xdg-open",
            "#!/bin/sh\n{ echo \"$#\"; for a in \"$@\"; do printf '%s\\n' \"$a\"; "
            "done; } > \"" +
                log_.string() + ".part\"\nmv \"" + log_.string() + ".part\" \"" + log_.string() +
                "\"\n");
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
        const char* path = std::getenv("PATH");
        oldPath_ = path ? path : "";
        ::setenv("PATH", (script.parent_path().string() + ":" + oldPath_).c_str(), 1);
    }
    ~RecordingOpener() { ::setenv("PATH", oldPath_.c_str(), 1); }

    /// The arguments of the one start, or none when it did not start within a few seconds.
    std::optional<std::vector<std::string>>
    Arguments(std::chrono::milliseconds wait = std::chrono::seconds(10)) const
    {
        const auto end = std::chrono::steady_clock::now() + wait;
        while (!std::filesystem::exists(log_)) {
            if (std::chrono::steady_clock::now() > end)
                return std::nullopt;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        std::ifstream in(log_);
        std::string line;
        std::getline(in, line);
        std::vector<std::string> arguments;
        for (int count = std::stoi(line); count > 0 && std::getline(in, line); --count)
            arguments.push_back(line);
        return arguments;
    }

private:
    std::filesystem::path log_ = ::test::Scratch("opener.log");
    std::string oldPath_;
};

} // namespace netpublish::test
