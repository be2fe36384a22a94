#include "peers/webproject_store/project_store.h"

#include "platform/files.h"
#include "platform/paths.h"
#include "platform/station.h"
#include "platform/text.h"

#include <cstdlib>

namespace peers::webproject {

std::string StoreFolder()
{
    if (const char* store = std::getenv("SHOPFLOOR_WEBPROJECT_STORE"); store && *store)
        return store;
    return platform::JoinPath(platform::StationFolder(), "webproject");
}

std::vector<std::string> Projects()
{
    std::vector<std::string> names;
    for (const platform::FileInfo& folder :
         platform::ListFolder(StoreFolder(), "*", platform::Listing::Folders))
        names.push_back(folder.name);
    return names;
}

std::string NextFetch()
{
    const std::string order = platform::JoinPath(StoreFolder(), "fetch.txt");
    if (!platform::FileExists(order))
        return {};
    const std::string text = platform::ReadTextFile(order);
    const std::string name(platform::Trim(text));
    return platform::SafeJoin(StoreFolder(), name).value_or(std::string());
}

std::string StoreFile(const std::string& source, const std::string& project)
{
    const auto folder = platform::SafeJoin(StoreFolder(), project);
    if (!folder || !platform::FolderExists(*folder))
        return {};
    const auto target = platform::SafeJoin(*folder, platform::FileNameOf(source));
    if (!target)
        return {};
    try {
        platform::CopyFile(source, *target);
    } catch (const std::exception&) {
        return {};
    }
    return "\\" + project + "\\" + platform::FileNameOf(source);
}

} // namespace peers::webproject
