// Makes a job of the drawings that lie in a folder, as an ini ticket beside them says.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace shopfloor::queues {

class Queue;

struct BuiltJob {
    std::string path;
    /// Why each file that the job would not print cannot be printed, as the job window tells it.
    std::vector<std::string> unusable;
};

/// Saves the job under the ticket's name; none when the folder has no drawing. The ticket need not
/// exist.
[[nodiscard]] std::optional<BuiltJob> BuildJobFromLooseFiles(const Queue& queue,
                                                             const std::string& ticketPath);

} // namespace shopfloor::queues
