// The real ShopFloor program, running without a display on the test's station.
#pragma once

#include "platform/dde.h"
#include "platform/process.h"
#include "platform/text.h"
#include "support/folders.h"

#include <stdexcept>

namespace test {

inline platform::Command ShopFloorCommand(std::vector<std::string> arguments = {})
{
    return {.program = BinaryPath("ShopFloor"),
            .arguments = std::move(arguments),
            .workingFolder = Scratch(),
            .environment = {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"QT_QPA_PLATFORM", ""}}};
}

class RunningCopy {
public:
    /// Returns once the program serves requests.
    explicit RunningCopy(std::vector<std::string> arguments = {})
        : process_(ShopFloorCommand(std::move(arguments)))
    {
        platform::DdeClient client;
        while (!client.Connect("JOB", "system") || !client.Execute("").acknowledged) {
            if (process_.Wait(std::chrono::milliseconds(20)))
                throw std::runtime_error("ShopFloor has ended: " + process_.ErrorOutput());
        }
    }

    /// Sends requests through dde_client.py, and gives the line of statuses for each.
    std::vector<std::string> Send(std::vector<std::string> requests) const
    {
        requests.insert(requests.begin(), SourcePath("tests/station/dde_client.py"));
        const auto client = platform::RunProgram({"python3", std::move(requests), Scratch()});
        if (!client.Succeeded())
            throw std::runtime_error(client.errorOutput + process_.ErrorOutput());
        return platform::Lines(client.output);
    }

    /// Sends SIGTERM, and gives the exit code.
    int Stop()
    {
        process_.Terminate(std::chrono::minutes(2));
        return Wait();
    }

    int Wait() { return process_.Wait(); }

private:
    platform::Process process_;
};

} // namespace test
