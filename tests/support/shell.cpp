#include "support/shell.h"

#include "support/folders.h"

#include <fmt/format.h>

#include <cstdio>
#include <sys/wait.h>

namespace test {

ShellResult TryShell(const std::string& command)
{
    const auto line = fmt::format("cd '{}' && {{ {}\n}} 2>&1", Scratch().string(), command);
    FILE* pipe = popen(line.c_str(), "r");
    if (!pipe)
        throw std::runtime_error("Cannot run " + command);
    ShellResult result;
    char buffer[4096];
    while (const auto count = std::fread(buffer, 1, sizeof buffer, pipe))
        result.output.append(buffer, count);
    const int status = pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

std::string Shell(const std::string& command)
{
    auto result = TryShell(command);
    if (result.exitCode != 0)
        throw std::runtime_error(
            fmt::format("{} ended with {}:\n{}", command, result.exitCode, result.output));
    return std::move(result.output);
}

long DifferingPixels(const std::filesystem::path& a, const std::filesystem::path& b)
{
    const auto size = [](const auto& path) {
        return Shell(fmt::format("identify -quiet -format %wx%h '{}'", path.string()));
    };
    if (const auto first = size(a), second = size(b); first != second)
        throw std::runtime_error(fmt::format("The pictures measure {} and {}", first, second));
    const auto result = TryShell(fmt::format(
        "compare -quiet -precision 12 -metric AE '{}' '{}' null:", a.string(), b.string()));
    if (result.exitCode != 0 && result.exitCode != 1)
        throw std::runtime_error(result.output);
    return std::stol(result.output);
}

} // namespace test
