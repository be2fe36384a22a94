// Giving a container the name of its sheet, keeping the time in its name.
#pragma once

#include <optional>
#include <string>

namespace rzm {

/// Renames the container after its directory's Sheet text, keeping the time found in the old
/// name, or else its creation time. The new path; nothing when it cannot be opened, or another
/// file already has the new name (both files are kept).
[[nodiscard]] std::optional<std::string> UpdateRZMName(const std::string& path,
                                                       const std::string& password);

} // namespace rzm
