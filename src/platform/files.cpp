#include "platform/files.h"

#include "platform/file.h"
#include "platform/paths.h"
#include "platform/posix.h"
#include "platform/station.h"
#include "platform/text.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <fmt/format.h>

#include <filesystem>
#include <limits>

namespace platform {
namespace {

namespace fs = std::filesystem;
using posix::ThrowErrno;

constexpr mode_t WritePermissions = S_IWUSR | S_IWGRP | S_IWOTH;
constexpr std::size_t ReadStep = 64 * 1024;

TimePoint ToTimePoint(const statx_timestamp& stamp)
{
    return FromUnixSeconds(stamp.tv_sec) +
           std::chrono::floor<TimeUnits>(std::chrono::nanoseconds(stamp.tv_nsec));
}

std::optional<FileInfo> Examine(const std::string& path)
{
    constexpr unsigned wanted = STATX_BASIC_STATS | STATX_BTIME;
    struct statx status;
    if (::statx(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW, wanted, &status) != 0)
        return std::nullopt;

    FileInfo info;
    info.isLink = S_ISLNK(status.stx_mode);
    if (info.isLink && ::statx(AT_FDCWD, path.c_str(), 0, wanted, &status) != 0)
        return std::nullopt;
    info.name = fs::path(WithoutTrailingSeparator(path)).filename();
    info.path = path;
    info.isFolder = S_ISDIR(status.stx_mode);
    info.size = info.isFolder ? 0 : status.stx_size;
    info.modified = ToTimePoint(status.stx_mtime);
    info.created = status.stx_mask & STATX_BTIME ? ToTimePoint(status.stx_btime) : info.modified;
    info.readOnly = (status.stx_mode & WritePermissions) == 0;
    info.hidden = info.name.starts_with('.');
    return info;
}

bool Remove(const std::string& path, int (*remove)(const char*))
{
    return Guarded(false,
                   [&] { return remove(ResolvePath(path).c_str()) == 0 || errno == ENOENT; });
}

} // namespace

std::optional<FileInfo> GetFileInfo(const std::string& path)
{
    return Examine(ResolvePath(path));
}

bool FileExists(const std::string& path)
{
    const auto info = GetFileInfo(path);
    return info && !info->isFolder;
}

bool FolderExists(const std::string& path)
{
    const auto info = GetFileInfo(path);
    return info && info->isFolder;
}

std::optional<std::string> WhyNotAFolder(const std::string& folder)
{
    if (const auto drive = DriveLetterOf(folder); drive && !FolderExists(DriveFolder(*drive)))
        return fmt::format("{} is on drive {}:, which this station does not have.", folder,
                           ToUpper(*drive));
    for (std::string path = ResolvePath(folder); !path.empty() && !FolderExists(path);) {
        if (FileExists(path))
            return path == ResolvePath(folder)
                       ? fmt::format("{} is a file, not a folder.", folder)
                       : fmt::format("{} cannot be made: one of the folders above it is a file.",
                                     folder);
        const std::string parent = posix::ParentOf(path);
        if (parent == path)
            break;
        path = parent;
    }
    return std::nullopt;
}

bool CanReadFile(const std::string& path)
{
    const auto info = GetFileInfo(path);
    return info && !info->isFolder && ::access(info->path.c_str(), R_OK) == 0;
}

std::vector<FileInfo> ListFolder(const std::string& folder, std::string_view pattern, Listing what)
{
    std::vector<FileInfo> found;
    std::error_code error;
    for (fs::directory_iterator entry(ResolvePath(folder), error), end; entry != end;
         entry.increment(error)) {
        const std::string name = entry->path().filename();
        if (IsUnfinishedFileName(name) || !MatchesWildcard(name, pattern))
            continue;
        auto info = Examine(entry->path());
        if (info && (what == Listing::All || info->isFolder == (what == Listing::Folders)))
            found.push_back(std::move(*info));
    }
    if (error)
        throw SystemError("list the folder", folder, error.value());

    std::ranges::sort(found, [](const FileInfo& a, const FileInfo& b) {
        const int order = CompareNoCase(a.name, b.name);
        return order != 0 ? order < 0 : a.name < b.name;
    });
    return found;
}

Bytes ReadFile(const std::string& path)
{
    return ReadFileHead(path, std::numeric_limits<std::size_t>::max());
}

Bytes ReadFileHead(const std::string& path, std::size_t limit)
{
    File file(path, OpenMode::Read);
    Bytes content;
    // One byte more than the size finds the end at once; a growing file or a pipe takes more steps.
    for (std::size_t step = file.Size() + 1; content.size() < limit; step = ReadStep) {
        const std::size_t before = content.size();
        const std::size_t wanted = std::min(step, limit - before);
        content.resize(before + wanted);
        const std::size_t got = file.Read(ByteSpan(content).subspan(before));
        content.resize(before + got);
        if (got < wanted)
            break;
    }
    return content;
}

std::string ReadTextFile(const std::string& path)
{
    return std::string(AsText(ReadFile(path)));
}

void ReplaceFile(const std::string& path, ByteView bytes, FileAccess access)
{
    AtomicFileWriter writer(path, access);
    writer.Write(bytes);
    writer.Commit();
}

void ReplaceFile(const std::string& path, std::string_view text, FileAccess access)
{
    ReplaceFile(path, AsBytes(text), access);
}

void AppendToFile(const std::string& path, std::string_view text)
{
    File file(path, OpenMode::Append);
    file.Write(text);
    file.Close();
}

bool RemoveFile(const std::string& path)
{
    return Remove(path, ::unlink);
}

bool RemoveEmptyFolder(const std::string& folder)
{
    return Remove(folder, ::rmdir);
}

bool RemoveTree(const std::string& path)
{
    return Guarded(false, [&] {
        // With a separator at its end, the path of a link would stand for what the link leads to.
        std::error_code error;
        fs::remove_all(WithoutTrailingSeparator(ResolvePath(path)), error);
        return !error;
    });
}

void CreateFolders(const std::string& folder)
{
    const std::string path = ResolvePath(folder);
    if (FolderExists(path))
        return;
    if (path.empty())
        throw SystemError("create", "a folder without a name", ENOENT);
    CreateFolders(posix::ParentOf(path));
    if (!CreateNewFolder(path) && !FolderExists(path))
        throw SystemError("create the folder", path, ENOTDIR);
}

bool CreateNewFolder(const std::string& folder)
{
    const std::string path = ResolvePath(folder);
    if (::mkdir(path.c_str(), ACCESSPERMS) == 0) {
        SyncFolder(posix::ParentOf(path));
        return true;
    }
    if (errno != EEXIST)
        ThrowErrno("create the folder", path);
    return false;
}

void SyncFile(const std::string& path)
{
    File file(path, OpenMode::Read);
    file.Sync();
    SyncFolder(posix::ParentOf(file.Path()));
}

void SyncFolder(const std::string& folder)
{
    const std::string path = ResolvePath(folder);
    const Descriptor opened(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // A drop folder may not be readable, and some network file systems cannot flush a folder.
    if (!opened ? errno != EACCES : ::fsync(opened.Get()) != 0 && errno != EINVAL)
        ThrowErrno("write the folder", path);
}

void SetModifiedTime(const std::string& path, TimePoint time)
{
    // The file clock counts nanoseconds from its own epoch: it holds about 292 years either side.
    using std::chrono::ceil, std::chrono::floor;
    constexpr auto Earliest = ceil<TimeUnits>(fs::file_time_type::min());
    constexpr auto Latest = floor<TimeUnits>(fs::file_time_type::max());
    const auto onFileClock = std::chrono::file_clock::from_sys(time);
    if (onFileClock < Earliest || onFileClock > Latest)
        throw Error(path + " cannot be given a time so far from now.");
    std::error_code error;
    fs::last_write_time(ResolvePath(path),
                        std::chrono::time_point_cast<fs::file_time_type::duration>(onFileClock),
                        error);
    if (error)
        throw SystemError("set the time of", path, error.value());
}

namespace {

struct statvfs VolumeOf(const std::string& path)
{
    struct statvfs volume;
    for (std::string existing = AbsolutePath(path); ::statvfs(existing.c_str(), &volume) != 0;
         existing = posix::ParentOf(existing)) {
        if (errno != ENOENT && errno != ENOTDIR)
            ThrowErrno("find the free space of", path);
    }
    return volume;
}

} // namespace

std::uint64_t FreeDiskSpace(const std::string& path)
{
    const struct statvfs volume = VolumeOf(path);
    return volume.f_bavail * volume.f_frsize;
}

std::uint64_t FileSystemOf(const std::string& path)
{
    struct stat status;
    for (std::string existing = AbsolutePath(path); ::stat(existing.c_str(), &status) != 0;
         existing = posix::ParentOf(existing)) {
        if (errno != ENOENT && errno != ENOTDIR)
            ThrowErrno("find the file system of", path);
    }
    return static_cast<std::uint64_t>(status.st_dev);
}

std::uint64_t FreeFileEntries(const std::string& path)
{
    const struct statvfs volume = VolumeOf(path);
    // A file system that makes entries as it needs them says it has none at all.
    return volume.f_files == 0 ? UINT64_MAX : volume.f_favail;
}

} // namespace platform
