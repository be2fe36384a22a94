// What the operator does with a queue's jobs and their files. All throw on failure, and delete
// nothing that has not been copied whole. Hold the context's guard around them.
#pragma once

#include "shopfloor/queues/queue.h"

namespace shopfloor::queues {

/// Copies a job into a new numbered folder of `queueFolder`, and gives the path of the copy.
std::string CopyJobToQueue(const Queue& queue, const ListedJob& job,
                           const std::string& queueFolder);

/// Copies it, and then takes it off the list and out of its queue's folder. `mayDelete` is asked in
/// between, for a job whose files are the queue's; when it says no, the job stays as well.
std::string MoveJobToQueue(Queue& queue, const ListedJob& job, const std::string& queueFolder,
                           const std::function<bool()>& mayDelete = {});

/// Deletes a job's folder or, of a job outside the queue, only its job file. A link only leaves
/// the list.
void DeleteListedJob(Queue& queue, const ListedJob& job);

/// The path that a typed name gives a job's file: in its folder, and with its extension.
[[nodiscard]] std::string RenamedPath(const ListedJob& job, const std::string& name);
void RenameListedJob(Queue& queue, ListedJob& job, const std::string& path);

/// Unpacks a ZIP archive, or the split one that a ".spl" file begins, into a new numbered folder.
/// An archive that cannot be read is offered for deletion.
void ImportArchive(const Queue& queue, const std::string& path);

/// Copies the files of a folder into a new numbered one, and again while `hasNextDisk` says so.
void ImportFromDisk(const Queue& queue, const std::string& folder,
                    const std::function<bool()>& hasNextDisk);

} // namespace shopfloor::queues
