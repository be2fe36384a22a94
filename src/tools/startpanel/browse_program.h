// Starting the outside browse program with the database of a language.
#pragma once

#include "platform/message.h"

#include <optional>
#include <string>
#include <string_view>

namespace startpanel {

inline constexpr std::string_view BrowseProgram = "demo32.exe";

/// The folder "files" beside the program, which holds the pictures, the browse program and its
/// databases.
[[nodiscard]] std::string FilesFolder(const std::string& programFolder);

/// "brows<code>.dbd" when `files` has it, else "browseng.dbd".
[[nodiscard]] std::string BrowseDatabase(const std::string& files, std::string_view code);

/// Starts "demo32.exe -q -c <database>" in `files`, as its working folder. None when it started,
/// else what to tell the user.
[[nodiscard]] std::optional<platform::Message> StartBrowseProgram(const std::string& files,
                                                                  std::string_view code);

} // namespace startpanel
