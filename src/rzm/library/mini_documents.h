// Containers cut down to their pictures and records, without drawing data.
#pragma once

#include <string>

class CRZM;

namespace rzm {

/// Makes `target` a copy of the open `source` without drawing data: every record, picture, stamp,
/// pen set, user block and address card with their times and identifiers. Only a target that
/// did not exist is filled.
[[nodiscard]] bool MakeMiniRZMDirect(CRZM& source, const std::string& password,
                                     const std::string& target);
[[nodiscard]] bool MakeMiniRZM(const std::string& source, const std::string& password,
                               const std::string& target);

/// Removes the drawing data of every page of an existing container, keeping each drawing's file
/// type and times and the document's modified time, and marks the container as mini. False when
/// nothing was removed or a step failed.
[[nodiscard]] bool MinimizeRZM(const std::string& file, const std::string& password);

} // namespace rzm
