// What the operator does with a drawing's file: open, copy, rename and delete it.
#pragma once

#include "platform/message.h"

#include <string>
#include <vector>

namespace records {
class Image;
}

namespace shopfloor::shell {
class Station;
}

namespace shopfloor::jobs {

class Job;
class JobWindow;

/// Asks with OK and Cancel.
[[nodiscard]] bool Confirm(const platform::Message& question);

/// Shows a drawing in the viewer, unpacks an archive, and hands any other file to the desktop.
void OpenDrawingFile(JobWindow& window, records::Image& drawing);

enum class Removal { KeepFile, DeleteFile };

void RemoveWithPrompt(Job& job, records::Image& drawing, Removal removal);

/// The file stays in its folder, and keeps its extension when `name` has none. A name that begins
/// with "*" changes nothing.
void RenameFileWithPrompt(Job& job, records::Image& drawing, const std::string& name);

enum class CopyKind { Drive, Queue, Port, Folder };

struct CopyTarget {
    CopyKind kind;
    std::string label;
    std::string folder; ///< Of a drive or a queue. For `Folder`, the operator is asked.
    int port = 0;
};

[[nodiscard]] std::vector<CopyTarget> CopyTargets(shell::Station& station, CopyKind kind);
/// In a queue, the file gets a numbered job folder of its own.
void CopyDrawingFile(JobWindow& window, const records::Image& drawing, const CopyTarget& target);

} // namespace shopfloor::jobs
