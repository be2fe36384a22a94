// List files: the drawings that another program hands over, a line each.
#pragma once

#include <string>
#include <vector>

namespace shopfloor::jobs {

/// The files that a list file names, a line each: a path, or "move" and a path, which may be in
/// double quotes and followed by a target. Relative paths start at the list file.
[[nodiscard]] std::vector<std::string> ReadListFile(const std::string& path);

} // namespace shopfloor::jobs
