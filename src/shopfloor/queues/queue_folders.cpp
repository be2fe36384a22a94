#include "shopfloor/queues/queue_folders.h"

#include "platform/paths.h"
#include "platform/text.h"

#include <algorithm>
#include <filesystem>

namespace shopfloor::queues {
namespace {

namespace fs = std::filesystem;
using platform::FileInfo;

constexpr std::string_view LeftOutExtensions[] = {".PLP", ".OVR", ".INF", ".INI"};

void AppendFiles(Files& files, const std::string& folder, const std::string& prefix, Depth depth,
                 std::string_view pattern)
{
    for (FileInfo& entry : platform::ListFolder(folder, pattern)) {
        if (entry.hidden)
            continue;
        entry.name = prefix + entry.name;
        if (!entry.isFolder)
            files.push_back(std::move(entry));
        else if (depth == Depth::Tree && !entry.isLink)
            AppendFiles(files, entry.path, entry.name + "/", depth, pattern);
    }
}

void RemoveEmptyTree(const std::string& folder)
{
    for (const FileInfo& below : platform::ListFolder(folder, "*", platform::Listing::Folders)) {
        if (!below.isLink)
            RemoveEmptyTree(below.path);
    }
    platform::RemoveEmptyFolder(folder);
}

} // namespace

bool IsSubQueueName(std::string_view name)
{
    return platform::EqualsNoCase(name, ErrorQueueName) ||
           platform::EqualsNoCase(name, ArchiveQueueName);
}

bool IsPollFolder(const std::string& folder)
{
    return platform::StartsWithNoCase(platform::FileNameOf(folder), "POLL");
}

bool IsDropFolder(const std::string& folder)
{
    return platform::StartsWithNoCase(platform::FileNameOf(folder), "Q");
}

bool IsStandingFolder(const std::string& folder)
{
    return IsPollFolder(folder) || IsDropFolder(folder);
}

std::optional<std::string> PathBelow(const std::string& folder, const std::string& file)
{
    std::error_code baseFailure;
    std::error_code parentFailure;
    const fs::path absolute = platform::AbsolutePath(file);
    const fs::path base = fs::weakly_canonical(platform::AbsolutePath(folder), baseFailure);
    const fs::path parent = fs::weakly_canonical(absolute.parent_path(), parentFailure);
    const fs::path relative = (parent / absolute.filename()).lexically_relative(base);
    if (baseFailure || parentFailure || relative.empty() || relative == "." ||
        *relative.begin() == "..")
        return std::nullopt;
    return relative.string();
}

Files ListFiles(const std::string& folder, Depth depth, std::string_view pattern)
{
    Files files;
    if (platform::FolderExists(folder))
        AppendFiles(files, folder, {}, depth, pattern);
    return files;
}

bool IsLeftOutOfCopies(const FileInfo& file)
{
    return std::ranges::any_of(LeftOutExtensions, [&](std::string_view extension) {
        return platform::HasExtension(file.name, extension);
    });
}

Files WithoutLeftOut(Files files)
{
    std::erase_if(files, IsLeftOutOfCopies);
    return files;
}

std::string FreePath(const std::string& path)
{
    return platform::FirstFreeName(
        path, [](const std::string& name) { return platform::GetFileInfo(name).has_value(); });
}

void CopyFolderFiles(const Files& files, const std::string& target, platform::Progress* progress)
{
    for (const FileInfo& file : files) {
        const std::string copy = FreePath(platform::JoinPath(target, file.name));
        platform::CreateFolders(platform::FolderOf(copy));
        platform::CopyFile(file.path, copy, platform::IfExists::Fail, progress);
    }
}

bool DeleteUnchanged(const Files& files)
{
    bool allGone = true;
    for (const FileInfo& file : files) {
        const auto now = platform::GetFileInfo(file.path);
        if (now && now->size == file.size && now->modified == file.modified)
            allGone &= platform::RemoveFile(file.path);
    }
    return allGone;
}

void RemoveSpentFolder(const std::string& folder)
{
    if (!IsStandingFolder(folder) && platform::FolderExists(folder))
        RemoveEmptyTree(folder);
}

} // namespace shopfloor::queues
