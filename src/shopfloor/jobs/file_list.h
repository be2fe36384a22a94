// Lists of files in the forms in which other programs hand them over.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace shopfloor::jobs {

/// A folder and the names in it, or a single path, separated by zero bytes; with `oldWay`, by
/// blanks. A name that is a whole path stands as it is.
[[nodiscard]] std::vector<std::string> SplitFileList(std::string_view list, bool oldWay);

/// The files that a list file names, a line each: a path, or "move" and a path, which may be in
/// double quotes and followed by a target. Relative paths start at the list file.
[[nodiscard]] std::vector<std::string> ReadListFile(const std::string& path);

} // namespace shopfloor::jobs
