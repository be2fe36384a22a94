// The programs that open the kinds of file the station does not process itself, as the program's
// profile lists them, and their icons from the desktop.
#pragma once

#include <QIcon>

#include <string>

namespace shopfloor::jobs {

/// The pattern by which the list knows files like `path`: "*" and the extension, five characters
/// at most.
[[nodiscard]] std::string AssociationPattern(const std::string& path);

/// The program that the list associates with the file's extension; empty for none.
[[nodiscard]] std::string AssociatedProgram(const std::string& path);

/// Makes `program` the one for files like `path`, and gives its place in the list, from 0.
int Associate(const std::string& path, const std::string& program);

/// The icon that the program's desktop entry names, else the desktop's icon for the file's type.
[[nodiscard]] QIcon ProgramIcon(const std::string& program, const std::string& path);

} // namespace shopfloor::jobs
