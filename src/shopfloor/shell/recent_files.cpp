#include "shopfloor/shell/recent_files.h"

#include "platform/paths.h"

#include <filesystem>

namespace shopfloor::shell {

void RecentFiles::Add(std::string path)
{
    Remove(path);
    paths_.insert(paths_.begin(), std::move(path));
    if (paths_.size() > Capacity)
        paths_.pop_back();
}

void RecentFiles::Remove(std::string path)
{
    std::erase_if(paths_,
                  [&](const std::string& known) { return platform::SamePath(known, path); });
}

std::string AbbreviatePath(const std::string& path)
{
    constexpr std::size_t longest = 30;
    constexpr std::string_view gap = "...";

    std::error_code ignored;
    if (platform::FolderOf(path) == std::filesystem::current_path(ignored))
        return platform::FileNameOf(path);
    if (path.size() <= longest)
        return path;
    const std::size_t from = path.find_first_of("/\\", path.size() - longest + gap.size());
    return from == std::string::npos ? platform::FileNameOf(path)
                                     : std::string(gap) + path.substr(from);
}

} // namespace shopfloor::shell
