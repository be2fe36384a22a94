#include "platform/process.h"

#include "platform/files.h"
#include "platform/paths.h"
#include "platform/posix.h"
#include "platform/station.h"
#include "platform/text.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <thread>

namespace platform {
namespace {

using namespace std::chrono_literals;

constexpr auto KeepGoingInterval = 50ms;
constexpr auto LongestPollInterval = 10ms;
constexpr int SignalExitBase = 128;

// A file in memory, not a pipe: neither side can block the other, however much is written.
Descriptor MemoryFile(std::string_view content = {})
{
    Descriptor file(::memfd_create("stream", MFD_CLOEXEC));
    if (!file || ::pwrite(file.Get(), content.data(), content.size(), 0) != std::ssize(content))
        posix::ThrowErrno("create", "a stream for another program");
    return file;
}

std::string ContentOf(const Descriptor& file)
{
    std::string content;
    std::array<char, 16 * 1024> piece;
    while (true) {
        const ssize_t count = ::pread(file.Get(), piece.data(), piece.size(), std::ssize(content));
        if (count <= 0)
            return content;
        content.append(piece.data(), static_cast<std::size_t>(count));
    }
}

std::vector<std::string> EnvironmentFor(const Command& command)
{
    std::vector<std::string> variables;
    for (char** variable = environ; *variable; ++variable)
        variables.emplace_back(*variable);
    auto changes = command.environment;
    // A relative station folder would be another station in another working folder.
    changes.insert(changes.begin(), {"SHOPFLOOR_HOME", StationFolder()});
    for (const auto& [name, value] : changes) {
        const std::string prefix = name + '=';
        std::erase_if(variables, [&](const std::string& old) { return old.starts_with(prefix); });
        variables.push_back(prefix + value);
    }
    return variables;
}

std::vector<char*> NullEnded(std::vector<std::string>& texts)
{
    std::vector<char*> pointers;
    for (std::string& text : texts)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

/// Starts the program as leader of a session, so that it can be ended with all that it starts.
pid_t Spawn(const Command& command, const Descriptor& output, const Descriptor& errorOutput)
{
    const auto program = FindProgram(command.program);
    if (!program)
        throw SystemError("start", command.program, ENOENT);
    std::vector<std::string> arguments = command.arguments;
    arguments.insert(arguments.begin(), *program);
    std::vector<std::string> variables = EnvironmentFor(command);
    const std::vector<char*> argumentList = NullEnded(arguments);
    const std::vector<char*> variableList = NullEnded(variables);
    const std::string folder = ResolvePath(command.workingFolder);
    const Descriptor input = MemoryFile(command.input);

    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_adddup2(&actions, input.Get(), STDIN_FILENO);
    ::posix_spawn_file_actions_adddup2(&actions, output.Get(), STDOUT_FILENO);
    ::posix_spawn_file_actions_adddup2(&actions, errorOutput.Get(), STDERR_FILENO);
    ::posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    if (!folder.empty())
        ::posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());

    posix_spawnattr_t attributes;
    ::posix_spawnattr_init(&attributes);
    sigset_t signals;
    ::sigemptyset(&signals);
    ::posix_spawnattr_setsigmask(&attributes, &signals);
    ::sigfillset(&signals);
    ::posix_spawnattr_setsigdefault(&attributes, &signals);
    ::posix_spawnattr_setflags(&attributes,
                               POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    pid_t id = 0;
    const int error = ::posix_spawn(&id, program->c_str(), &actions, &attributes,
                                    argumentList.data(), variableList.data());
    ::posix_spawnattr_destroy(&attributes);
    ::posix_spawn_file_actions_destroy(&actions);
    if (error != 0)
        throw SystemError("start", command.program, error);
    return id;
}

/// Collects an ended program; `options` as for waitpid.
std::optional<int> Reap(pid_t id, int options)
{
    int status = 0;
    const pid_t ended = posix::Retry([&] { return ::waitpid(id, &status, options); });
    if (ended == 0)
        return std::nullopt;
    // Somebody else collected it: its code is lost, and must not pass for success.
    if (ended < 0)
        return SignalExitBase;
    return WIFEXITED(status) ? WEXITSTATUS(status) : SignalExitBase + WTERMSIG(status);
}

} // namespace

std::vector<std::string> SplitCommandLine(std::string_view line)
{
    std::vector<std::string> words;
    bool inWord = false;
    bool quoted = false;
    for (std::size_t at = 0; at < line.size(); ++at) {
        if (IsSpace(line[at]) && !quoted) {
            inWord = false;
            continue;
        }
        if (!std::exchange(inWord, true))
            words.emplace_back();
        if (line[at] != '"')
            words.back() += line[at];
        else if (quoted && line.substr(at).starts_with("\"\""))
            words.back() += line[at++];
        else
            quoted = !quoted;
    }
    return words;
}

std::optional<std::string> FindProgram(const std::string& name)
{
    std::vector<std::string> folders = {FolderOf(name)};
    if (folders.front().empty()) {
        const char* searchPath = std::getenv("PATH");
        folders = Tokens(searchPath ? searchPath : "/usr/bin:/bin", ":");
        folders.insert(folders.begin(), InstallFolder());
    } else if (SamePath(folders.front(), StationFolder() + "/program")) {
        // The program folder's programs lie on its read-only side.
        folders.push_back(InstallFolder());
    }
    std::vector<std::string> fileNames = {FileNameOf(name)};
    if (HasExtension(name, ".exe"))
        fileNames.push_back(StemOf(name));

    for (const std::string& folder : folders) {
        for (const std::string& fileName : fileNames) {
            const auto file = GetFileInfo(JoinPath(folder, fileName));
            if (file && !file->isFolder && ::access(file->path.c_str(), X_OK) == 0)
                return AbsolutePath(file->path);
        }
    }
    return std::nullopt;
}

Process::Process(const Command& command) : output_(MemoryFile()), errorOutput_(MemoryFile())
{
    id_ = Spawn(command, output_, errorOutput_);
    lifeline_.Tie(id_);
}

Process::Process(Process&& other) noexcept
    : id_(std::exchange(other.id_, 0)),
      exitCode_(std::exchange(other.exitCode_, 0)),
      output_(std::move(other.output_)),
      errorOutput_(std::move(other.errorOutput_)),
      lifeline_(std::move(other.lifeline_))
{}

Process::~Process()
{
    Kill();
}

std::optional<int> Process::Wait(std::chrono::milliseconds timeout)
{
    const posix::Deadline deadline(timeout);
    for (auto interval = 1ms; !exitCode_; interval = std::min(2 * interval, LongestPollInterval)) {
        exitCode_ = Reap(id_, WNOHANG);
        if (exitCode_ || deadline.Passed())
            break;
        std::this_thread::sleep_for(deadline.Within(interval).Left());
    }
    return exitCode_;
}

int Process::Wait()
{
    if (!exitCode_)
        exitCode_ = Reap(id_, 0);
    return *exitCode_;
}

// Signals go out only before the program is collected: after that its id may be another's.
void Process::Terminate(std::chrono::milliseconds grace)
{
    if (exitCode_)
        return;
    ::kill(-id_, SIGTERM);
    if (!Wait(grace))
        Kill();
}

void Process::Kill()
{
    if (exitCode_)
        return;
    ::kill(-id_, SIGKILL);
    Wait();
}

void Process::Release()
{
    if (exitCode_)
        return;
    lifeline_.Tie(0);
    std::thread([id = id_] { Reap(id, 0); }).detach();
    exitCode_ = 0;
}

std::string Process::Output() const
{
    return ContentOf(output_);
}

std::string Process::ErrorOutput() const
{
    return ContentOf(errorOutput_);
}

RunResult RunProgram(const Command& command, const RunOptions& options)
{
    Process process(command);
    const auto deadline =
        options.timeLimit ? posix::Deadline(*options.timeLimit) : posix::Deadline::Never();
    auto ending = RunResult::Ending::Exited;
    while (!process.Wait(deadline.Within(KeepGoingInterval).Left())) {
        if (deadline.Passed())
            ending = RunResult::Ending::TimedOut;
        else if (options.keepGoing && !options.keepGoing())
            ending = RunResult::Ending::Cancelled;
        if (ending != RunResult::Ending::Exited)
            process.Kill();
    }
    return {ending, process.Wait(), process.Output(), process.ErrorOutput()};
}

int StartDetached(const Command& command)
{
    const Descriptor nowhere(::open("/dev/null", O_WRONLY | O_CLOEXEC));
    const pid_t id = Spawn(command, nowhere, nowhere);
    std::thread([id] { Reap(id, 0); }).detach();
    return id;
}

} // namespace platform
