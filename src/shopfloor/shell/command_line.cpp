#include "shopfloor/shell/command_line.h"

#include "platform/files.h"
#include "platform/paths.h"
#include "platform/text.h"

#include <optional>

namespace shopfloor::shell {
namespace {

constexpr std::string_view MinimiseSwitch = "/m";
constexpr std::string_view EndSwitch = "/e";

/// Takes the shortest run of last words that names a readable file.
std::optional<std::string> TakeLastPath(std::vector<std::string>& words)
{
    std::string joined;
    for (std::size_t first = words.size(); first-- > 0;) {
        joined = joined.empty() ? words[first] : words[first] + " " + joined;
        const std::string path(platform::Trim(joined, "\""));
        if (platform::FileExists(path) && platform::CanReadFile(path)) {
            words.resize(first);
            return platform::AbsolutePath(path);
        }
    }
    return std::nullopt;
}

} // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& arguments)
{
    CommandLine line{.empty = arguments.empty()};
    if (arguments.size() == 1 && platform::EqualsNoCase(arguments.front(), EndSwitch)) {
        line.endRunningCopy = true;
        return line;
    }

    for (std::vector<std::string> words = arguments; !words.empty();) {
        if (words.back() == MinimiseSwitch) {
            words.pop_back();
        } else if (const auto path = TakeLastPath(words)) {
            line.files.push_back({*path, !words.empty() && words.back() == MinimiseSwitch});
        } else {
            line.unreadable.insert(line.unreadable.begin(), words.back());
            words.pop_back();
        }
    }
    return line;
}

bool IsDocumentPath(std::string_view path)
{
    return platform::HasExtension(path, ".q") || platform::HasExtension(path, ".pen") ||
           platform::HasExtension(path, ".job");
}

} // namespace shopfloor::shell
