#include "shopfloor/queues/archives.h"

#include "archpack/unpacker.h"
#include "platform/error.h"
#include "platform/file.h"
#include "platform/mapped_file.h"
#include "platform/paths.h"
#include "platform/zip_archive.h"
#include "shopfloor/queues/queue_folders.h"
#include "uistrings/queues.h"

#include <algorithm>

namespace shopfloor::queues {
namespace {

using platform::FileInfo;
using Paths = std::vector<std::string>;

bool SameContent(const std::string& first, const std::string& second)
{
    return std::ranges::equal(platform::MappedFile(first).Data(),
                              platform::MappedFile(second).Data());
}

/// Lets `unpack` fill a folder of its own, and moves the files in once all of them are whole.
Paths Staged(const std::string& folder, const std::function<void(const std::string&)>& unpack)
{
    const auto stage = platform::TemporaryPath::NewFolder(folder);
    unpack(stage.Path());

    const Files files = ListFiles(stage.Path(), Depth::Tree);
    if (files.empty())
        throw platform::Error("The archive holds no files.");
    Paths targets;
    for (const FileInfo& file : files) {
        const auto target = platform::SafeJoin(folder, file.name);
        if (!target || (platform::GetFileInfo(*target) && !SameContent(file.path, *target)))
            throw platform::Error(
                fmt::format("The archive's {} would replace another file.", file.name));
        targets.push_back(*target);
    }
    for (std::size_t index = 0; index < files.size(); ++index) {
        platform::CreateFolders(platform::FolderOf(targets[index]));
        platform::MoveFile(files[index].path, targets[index]);
    }
    return targets;
}

void WriteArchiveErrorText(const std::string& folder, const archpack::ArchiveDirectory& directory)
{
    const auto shown = [](const std::string& text) { return text.empty() ? "?????" : text; };
    platform::ReplaceFile(
        platform::JoinPath(folder, "Error.txt"),
        msg::UnpackingFailedText(shown(directory.text1), shown(directory.text2)).text);
}

archpack::Observer ObserverFor(platform::Progress* progress)
{
    return {{}, [progress](const archpack::ArchiveEntry& entry, const archpack::Progress& state) {
                platform::ReportOrThrow(progress, {entry.name, state.fileDone, state.fileSize,
                                                   state.allDone, state.allSize});
                return true;
            }};
}

} // namespace

Paths ExtractJobArchive(const std::string& zipPath, const std::string& folder,
                        platform::Progress* progress)
{
    const platform::ZipDirectory directory = platform::ALReadDir(zipPath);
    return Staged(
        folder, [&](const std::string& stage) { platform::ALExtract(directory, stage, progress); });
}

Paths UnpackFolderArchive(const std::string& yzaPath, const std::string& folder,
                          platform::Progress* progress)
{
    archpack::ArchiveDirectory directory;
    try {
        const platform::MappedFile archive(yzaPath);
        directory = archpack::ReadArchiveDirectory(archive.Data());
        for (const archpack::ArchiveEntry& entry : directory.entries) {
            if (!entry.IsPacked() || !archpack::IsPlainName(entry.name))
                throw platform::Error(
                    fmt::format("The archive's {} cannot be unpacked.", entry.name));
        }
        return Staged(folder, [&](const std::string& stage) {
            archpack::ExtractEntries(archive.Data(), directory, stage, ObserverFor(progress));
        });
    } catch (const platform::Error&) {
        platform::Guarded([&] { WriteArchiveErrorText(folder, directory); });
        throw;
    }
}

void RaiseUnpackedFiles(const Paths& paths, const std::string& folder)
{
    for (const std::string_view pattern : {"*.JOB", "*.JT", "*.PT"}) {
        if (!ListFiles(folder, Depth::Flat, pattern).empty())
            return;
    }
    for (const std::string& path : paths) {
        if (platform::FileExists(path) && !platform::SamePath(platform::FolderOf(path), folder))
            platform::MoveFile(path,
                               FreePath(platform::JoinPath(folder, platform::FileNameOf(path))),
                               platform::IfExists::Fail);
    }
}

} // namespace shopfloor::queues
