// Starting other programs, always from an argument list and never through a shell.
#pragma once

#include "platform/descriptor.h"
#include "platform/lifeline.h"

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

struct Command {
    std::string program;                     ///< As FindProgram takes it.
    std::vector<std::string> arguments = {}; ///< Passed as they are: resolve paths first.
    std::string workingFolder = {};          ///< Empty for ours.
    std::vector<std::pair<std::string, std::string>> environment = {}; ///< On top of ours.
    std::string input = {}; ///< All of its standard input.
};

/// Splits a configured command line at blanks. Double quotes group and are dropped, two in a row
/// inside quotes give one, and a backslash is an ordinary character. Split first and put file
/// names into the words afterwards, so that a name can never become two arguments.
std::vector<std::string> SplitCommandLine(std::string_view line);

/// The executable file for a path, or for a bare name in the installation folder and then on
/// $PATH. A final ".exe" is optional.
std::optional<std::string> FindProgram(const std::string& name);

/// A running program. Destroying the object kills it, with the programs that it started, and so
/// does the end of this process, however that comes.
class Process {
public:
    /// Throws Error when the program is missing or cannot start.
    explicit Process(const Command& command);
    Process(Process&& other) noexcept;
    ~Process();

    int Id() const { return id_; }
    bool IsRunning() { return !Wait(std::chrono::milliseconds(0)); }

    /// The exit code, or 128 plus the signal that ended it. None while it still runs.
    std::optional<int> Wait(std::chrono::milliseconds timeout);
    int Wait();

    /// Asks it to end, and kills it when it has not after `grace`.
    void Terminate(std::chrono::milliseconds grace = std::chrono::seconds(2));
    void Kill();
    /// Lets it go on by itself, past this object and this process; the object then stands for
    /// nothing.
    void Release();

    /// What it has written so far to its standard output and error.
    std::string Output() const;
    std::string ErrorOutput() const;

private:
    int id_ = 0;
    std::optional<int> exitCode_;
    Descriptor output_;
    Descriptor errorOutput_;
    Lifeline lifeline_;
};

struct RunOptions {
    std::optional<std::chrono::milliseconds> timeLimit = {};
    /// Called on the calling thread about every 50 ms; false cancels.
    std::function<bool()> keepGoing = {};
};

struct RunResult {
    enum class Ending { Exited, TimedOut, Cancelled };

    Ending ending = Ending::Exited;
    int exitCode = 0;
    std::string output;
    std::string errorOutput;

    bool Succeeded() const { return ending == Ending::Exited && exitCode == 0; }
};

/// Runs a program to its end. Throws Error only when it cannot start.
[[nodiscard]] RunResult RunProgram(const Command& command, const RunOptions& options = {});

/// Starts a program that goes on by itself, with its output discarded, and gives its process id.
int StartDetached(const Command& command);

} // namespace platform
