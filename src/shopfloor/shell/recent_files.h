// The files that the operator used last.
#pragma once

#include <string>
#include <vector>

namespace shopfloor::shell {

enum class RecentList { Jobs, PenSets, Stamps, Queues, Logs, SendJobs };

class RecentFiles {
public:
    static constexpr std::size_t Capacity = 4;

    /// The most recent first.
    const std::vector<std::string>& Paths() const { return paths_; }
    void Add(std::string path);
    void Remove(std::string path);

private:
    std::vector<std::string> paths_;
};

/// A path as a menu shows it: at most 30 characters, unless the file's name alone is longer.
std::string AbbreviatePath(const std::string& path);

} // namespace shopfloor::shell
