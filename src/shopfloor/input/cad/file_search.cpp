#include "shopfloor/input/cad/file_search.h"

#include "platform/error.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/text.h"

#include <fmt/format.h>

namespace shopfloor {
namespace {

using platform::JoinPath;

std::optional<std::string> IfFile(const std::string& path)
{
    return platform::FileExists(path) ? std::optional(platform::AbsolutePath(path)) : std::nullopt;
}

/// Looks in the subfolders of `folder` whose names begin with `prefix`, and, without a prefix,
/// first in the folder itself.
std::optional<std::string> FindFileInTree(const std::string& name, const std::string& folder,
                                          const std::string& prefix)
{
    if (auto found = prefix.empty() ? IfFile(JoinPath(folder, name)) : std::nullopt)
        return found;

    std::vector<platform::FileInfo> subfolders;
    try {
        subfolders = platform::ListFolder(folder, prefix + "*", platform::Listing::Folders);
    } catch (const platform::Error&) {
        return std::nullopt;
    }
    for (const platform::FileInfo& subfolder : subfolders) {
        // A link may lead back up the tree.
        if (auto found = subfolder.isLink ? IfFile(JoinPath(subfolder.path, name))
                                          : FindFileInTree(name, subfolder.path, ""))
            return found;
    }
    return std::nullopt;
}

} // namespace

std::optional<std::string> FindFileOnPathList(const std::string& name, std::string_view list)
{
    for (const std::string& entry : platform::Tokens(list, ";")) {
        const std::size_t star = entry.find('*');
        const std::string_view start = platform::TrimRight(std::string_view(entry).substr(0, star));
        const std::size_t prefix = start.find_last_of("/\\") + 1;
        auto found = star == std::string::npos
                         ? IfFile(JoinPath(entry, name))
                         : FindFileInTree(name, std::string(start.substr(0, prefix)),
                                          std::string(start.substr(prefix)));
        if (found)
            return found;
    }
    return std::nullopt;
}

std::optional<std::string> FindReferencedFile(const std::string& name,
                                              const std::string& drawingPath, std::string_view list)
{
    const std::string bare = platform::FileNameOf(name);
    std::vector<std::string> places = {name, bare, JoinPath(platform::FolderOf(drawingPath), bare)};
    if (const auto drive = platform::DriveLetterOf(drawingPath); drive && name.starts_with('\\'))
        places.insert(places.begin() + 1, fmt::format("{}:{}", *drive, name));
    for (const std::string& place : places) {
        if (auto found = IfFile(place))
            return found;
    }
    return FindFileOnPathList(bare, list);
}

} // namespace shopfloor
