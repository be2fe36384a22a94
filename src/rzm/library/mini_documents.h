// Containers cut down to their pictures and records, without drawing data.
#pragma once

#include <string>

namespace rzm {

/// Removes the drawing data of every page of an existing container, keeping each drawing's file
/// type and times and the document's modified time, and marks the container as mini. False when
/// nothing was removed or a step failed.
[[nodiscard]] bool MinimizeRZM(const std::string& file, const std::string& password);

} // namespace rzm
