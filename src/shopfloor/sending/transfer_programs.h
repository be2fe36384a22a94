// The user's transfer programs (a modem or FTP program, say), started with the job to send.
#pragma once

#include "platform/process.h"

#include <chrono>
#include <map>
#include <string>

namespace shopfloor {
struct TerminalSettings;
struct TransferMethod;
} // namespace shopfloor

namespace shopfloor::sending {

/// The program with "-x" and the script when there is one, the terminal's text for one archive when
/// the method packs its files, the path, and then the method's arguments split as a command line
/// is. Every path is one argument, whatever it holds; nothing passes through a shell.
[[nodiscard]] platform::Command TransferCommand(const TransferMethod& method,
                                                const TerminalSettings& terminal,
                                                const std::string& path);

/// The programs that this station started, one for each method. A program that is running is one
/// of these and still alive: nothing else of that name counts.
class TransferPrograms {
public:
    TransferPrograms() = default;
    TransferPrograms(const TransferPrograms&) = delete;
    TransferPrograms& operator=(const TransferPrograms&) = delete;
    /// A program that still sends goes on: the job it was given is on its way.
    ~TransferPrograms();

    [[nodiscard]] bool IsRunning(std::size_t method);
    [[nodiscard]] bool AnyRunning();

    /// Throws platform::Error when it cannot start.
    void Start(std::size_t method, const platform::Command& command);

    /// True once the method's program has ended, or none runs; false when `timeout` passed first.
    bool WaitForEnd(std::size_t method, std::chrono::milliseconds timeout);

private:
    std::map<std::size_t, platform::Process> running_;
};

} // namespace shopfloor::sending
