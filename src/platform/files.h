// Whole files and folders: reading, durable replacing, copying, moving, deleting and listing.
// Failures throw SystemError.
#pragma once

#include "platform/bytes.h"
#include "platform/clock.h"
#include "platform/file.h"
#include "platform/progress.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

struct FileInfo {
    std::string name;
    std::string path; ///< Resolved.
    std::uint64_t size = 0;
    TimePoint modified;
    TimePoint created; ///< `modified` where the file system does not keep it.
    bool isFolder = false;
    bool isLink = false; ///< The other fields describe what the link leads to.
    bool readOnly = false;
    bool hidden = false; ///< The name starts with a dot.

    bool operator==(const FileInfo&) const = default;
};

std::optional<FileInfo> GetFileInfo(const std::string& path);
/// False for a folder.
bool FileExists(const std::string& path);
bool FolderExists(const std::string& path);
/// Why `folder` cannot be made or taken as a folder: it, or a folder above it, is a file, or it is
/// on a drive that the station does not have. Nothing when it can.
std::optional<std::string> WhyNotAFolder(const std::string& folder);
bool CanReadFile(const std::string& path);

enum class Listing { Files, Folders, All };

/// The entries that match a wildcard pattern, sorted by name without regard to case.
std::vector<FileInfo> ListFolder(const std::string& folder, std::string_view pattern = "*",
                                 Listing what = Listing::All);

Bytes ReadFile(const std::string& path);
/// At most `limit` bytes from the start.
Bytes ReadFileHead(const std::string& path, std::size_t limit);
/// The bytes as they are: no change of encoding or line ends.
std::string ReadTextFile(const std::string& path);

/// Creates or replaces a file, durably and in one step. A failure leaves the old file.
void ReplaceFile(const std::string& path, ByteView bytes, FileAccess access = FileAccess::Default);
void ReplaceFile(const std::string& path, std::string_view text,
                 FileAccess access = FileAccess::Default);

/// Appends, making the file when missing, so that several processes can share a log.
void AppendToFile(const std::string& path, std::string_view text);

enum class IfExists { Replace, Fail };

/// The copy keeps the modification time and appears whole and durable, or not at all. A cancel
/// throws Cancelled.
void CopyFile(const std::string& from, const std::string& to, IfExists ifExists = IfExists::Replace,
              Progress* progress = nullptr);
/// Copies each file of `copies` (from, to) as CopyFile does, a few at once, since each copy waits
/// for the disk on its own; every folder that receives one is synced once, at the end. The first
/// failure is thrown once every copy has ended.
void CopyFiles(std::span<const std::pair<std::string, std::string>> copies);
/// Renames, or across file systems deletes the source once its copy is durable.
void MoveFile(const std::string& from, const std::string& to,
              IfExists ifExists = IfExists::Replace);

/// These three never throw. True when the thing is gone afterwards, also if it never was there.
bool RemoveFile(const std::string& path);
bool RemoveEmptyFolder(const std::string& folder);
/// Does not follow links.
bool RemoveTree(const std::string& path);

/// Makes the folder and its missing parents.
void CreateFolders(const std::string& folder);
/// False when the name is taken: of several callers, exactly one gets true.
[[nodiscard]] bool CreateNewFolder(const std::string& folder);

/// Makes a file that other code wrote durable, together with its name.
void SyncFile(const std::string& path);
/// Makes the names in a folder durable.
void SyncFolder(const std::string& folder);

void SetModifiedTime(const std::string& path, TimePoint time);

/// Free bytes on the file system that holds `path`, or would hold it.
std::uint64_t FreeDiskSpace(const std::string& path);
/// How many more files and folders that file system can make: it may run out of them first.
std::uint64_t FreeFileEntries(const std::string& path);
/// Which file system holds `path`, or would hold it: equal for two paths on the same one.
std::uint64_t FileSystemOf(const std::string& path);

} // namespace platform
