#include "shopfloor/sending/transfer_programs.h"

#include "platform/paths.h"
#include "shopfloor/settings/working_values.h"

#include <algorithm>

namespace shopfloor::sending {

platform::Command TransferCommand(const TransferMethod& method, const TerminalSettings& terminal,
                                  const std::string& path)
{
    platform::Command command{.program = method.Program};
    std::vector<std::string>& words = command.arguments;
    if (!method.Script.empty())
        words.insert(words.end(), {"-x", platform::ResolvePath(method.Script)});
    if (method.Compression) {
        for (std::string& word : platform::SplitCommandLine(terminal.SendOneArguments))
            words.push_back(std::move(word));
    }
    words.push_back(path);
    for (std::string& word : platform::SplitCommandLine(method.Arguments))
        words.push_back(std::move(word));
    if (!terminal.Folder.empty())
        command.workingFolder = platform::ResolvePath(terminal.Folder);
    return command;
}

TransferPrograms::~TransferPrograms()
{
    for (auto& [method, program] : running_)
        program.Release();
}

bool TransferPrograms::IsRunning(std::size_t method)
{
    const auto found = running_.find(method);
    if (found == running_.end())
        return false;
    if (found->second.IsRunning())
        return true;
    running_.erase(found);
    return false;
}

bool TransferPrograms::AnyRunning()
{
    for (auto entry = running_.begin(); entry != running_.end();)
        entry = entry->second.IsRunning() ? std::next(entry) : running_.erase(entry);
    return !running_.empty();
}

void TransferPrograms::Start(std::size_t method, const platform::Command& command)
{
    platform::Process started(command);
    running_.erase(method);
    running_.emplace(method, std::move(started));
}

bool TransferPrograms::WaitForEnd(std::size_t method, std::chrono::milliseconds timeout)
{
    const auto found = running_.find(method);
    if (found == running_.end())
        return true;
    if (!found->second.Wait(timeout))
        return false;
    running_.erase(found);
    return true;
}

} // namespace shopfloor::sending
