// Finding the fonts and references that a CAD drawing names.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace shopfloor {

/// Searches the folders of a list such as "C:\A;D:\FONTS\*", and gives a native path. An entry with
/// "*" stands for all the folders that match it, and those below them.
[[nodiscard]] std::optional<std::string> FindFileOnPathList(const std::string& name,
                                                            std::string_view list);

/// Tries `name` as it is, on the drawing's drive, and then its last part in the current folder, in
/// the drawing's and along the list.
[[nodiscard]] std::optional<std::string>
FindReferencedFile(const std::string& name, const std::string& drawingPath, std::string_view list);

} // namespace shopfloor
