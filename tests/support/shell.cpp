#include "support/shell.h"

#include "support/folders.h"

#include <fmt/format.h>

#include <algorithm>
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

std::string HtmlParserComplaints(const std::filesystem::path& page)
{
    if (TryShell("command -v xmllint").exitCode != 0)
        throw std::runtime_error("xmllint (libxml2-utils) is not installed: " + page.string() +
                                 " cannot be checked");
    const std::string output = TryShell("xmllint --html --noout '" + page.string() + "'").output;
    std::string complaints;
    int skipped = 0;
    for (std::size_t start = 0, end; start < output.size(); start = end + 1) {
        end = std::min(output.find('\n', start), output.size());
        const std::string_view line = std::string_view(output).substr(start, end - start);
        // A complaint is its message, the line it points into and the mark under the place.
        if (line.find("parser error : Tag nobr invalid") != std::string_view::npos)
            skipped = 3;
        if (skipped > 0) {
            --skipped;
            continue;
        }
        complaints.append(line).append("\n");
    }
    return complaints;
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
