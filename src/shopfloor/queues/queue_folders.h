// The folders of a queue: what their names mean, and the copying and deleting of their files.
#pragma once

#include "platform/files.h"

namespace shopfloor::queues {

inline constexpr std::string_view ErrorQueueName = "Error";
inline constexpr std::string_view ArchiveQueueName = "Archive";
inline constexpr std::string_view QueueSettingsName = "PER_Q.INI";
inline constexpr std::string_view QueueExtension = ".Q";

[[nodiscard]] bool IsSubQueueName(std::string_view name);
/// Its name begins with "POLL": drawings are dropped into it, beside an ini file that stays.
[[nodiscard]] bool IsPollFolder(const std::string& folder);
/// Its name begins with "Q": what is dropped into it moves on into a numbered folder.
[[nodiscard]] bool IsDropFolder(const std::string& folder);
/// Either of the two. Such a folder outlasts its jobs.
[[nodiscard]] bool IsStandingFolder(const std::string& folder);

/// The path of a file below `folder`, relative to it, after links and ".." are resolved; none for
/// a file elsewhere. A link to a file counts as lying where the link does.
[[nodiscard]] std::optional<std::string> PathBelow(const std::string& folder,
                                                   const std::string& file);

enum class Depth { Flat, Tree };
using Files = std::vector<platform::FileInfo>;

/// By name, without those whose name begins with a dot. A file's `name` is relative to `folder`.
[[nodiscard]] Files ListFiles(const std::string& folder, Depth depth = Depth::Flat,
                              std::string_view pattern = "*");

/// Copies of job folders go without such a file: another queue would take an ini file for a ticket.
[[nodiscard]] bool IsLeftOutOfCopies(const platform::FileInfo& file);
[[nodiscard]] Files WithoutLeftOut(Files files);

/// `path`, or else the first name like it that no file has.
[[nodiscard]] std::string FreePath(const std::string& path);

/// Copies each file to its `name` below `target`, or beside it under the first free name like it:
/// it replaces nothing. Throws at the first failure.
void CopyFolderFiles(const Files& files, const std::string& target, platform::Progress* progress);

/// Deletes those of the files that are still as they were listed; one that has changed since is
/// a later arrival, and stays. False when one that was as listed could not be deleted.
bool DeleteUnchanged(const Files& files);

/// Removes a folder in which no file is left, unless it is a standing one.
void RemoveSpentFolder(const std::string& folder);

} // namespace shopfloor::queues
