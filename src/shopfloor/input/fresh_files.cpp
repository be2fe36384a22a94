#include "shopfloor/input/fresh_files.h"

#include "platform/error.h"
#include "platform/messenger.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "uistrings/output.h"

#include <algorithm>
#include <map>

namespace shopfloor {
namespace {

using platform::FileInfo;

std::vector<FileInfo> FilesOf(const std::string& folder)
{
    if (!platform::FolderExists(folder))
        return {};
    return platform::ListFolder(folder, "*", platform::Listing::Files);
}

/// The name with all its numbers brought to one width.
std::string SortKey(const FileInfo& file)
{
    std::string key;
    for (std::string_view rest = file.name; !rest.empty();) {
        const std::size_t digits = std::min(rest.find_first_not_of("0123456789"), rest.size());
        key += digits > 0 ? fmt::format("{:0>20}", rest.substr(0, digits))
                          : std::string(1, platform::ToUpper(rest[0]));
        rest.remove_prefix(std::max<std::size_t>(digits, 1));
    }
    return key;
}

} // namespace

FreshFiles::FreshFiles(std::string folder) : folder_(std::move(folder)), before_(FilesOf(folder_))
{}

std::vector<FileInfo> FreshFiles::List() const
{
    std::map<std::string_view, const FileInfo*> known;
    for (const FileInfo& file : before_)
        known[file.name] = &file;

    std::vector<FileInfo> files = FilesOf(folder_);
    std::erase_if(files, [&](const FileInfo& file) {
        const auto old = known.find(file.name);
        return file.hidden || (old != known.end() && *old->second == file);
    });
    std::ranges::stable_sort(files, {}, SortKey);
    return files;
}

std::optional<std::string> FreshFiles::Find(std::string_view name) const
{
    for (const FileInfo& file : List()) {
        if (platform::EqualsNoCase(file.name, name))
            return file.path;
    }
    return std::nullopt;
}

bool FreshFiles::ExistedBefore(std::string_view name) const
{
    return std::ranges::any_of(
        before_, [&](const FileInfo& file) { return platform::EqualsNoCase(file.name, name); });
}

std::optional<std::string> ProvideDumpFolder(const std::string& folder)
{
    try {
        platform::CreateFolders(folder);
    } catch (const platform::Error&) {
        platform::LogCurrentFailure();
    }
    if (platform::FolderExists(folder))
        return platform::WithoutTrailingSeparator(platform::AbsolutePath(folder));
    platform::Tell(
        {msg::CannotCreateNumberedFolder.number,
         fmt::format("The folder {} cannot be created. Choose another in the settings.", folder)});
    return std::nullopt;
}

} // namespace shopfloor
