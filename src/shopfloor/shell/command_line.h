// The program's command line: documents, drawings, "/m" before one to minimise it, or "/e" alone
// to end the copy that is running.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace shopfloor::shell {

struct CommandLineFile {
    std::string path; ///< Absolute.
    bool minimise = false;

    bool operator==(const CommandLineFile&) const = default;
};

struct CommandLine {
    bool empty = true;
    bool endRunningCopy = false;
    /// In the order in which they are opened, which is from the end of the line.
    std::vector<CommandLineFile> files;
    /// The arguments that name no readable file.
    std::vector<std::string> unreadable;
};

/// A path with blanks is also found when it arrives as several arguments.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments);

/// True for a queue, pen set or job, which is opened; any other file is added to a job.
bool IsDocumentPath(std::string_view path);

} // namespace shopfloor::shell
