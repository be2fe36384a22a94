// What the installation recorded about this station. A station without that record works as well.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace shopfloor::shell {

inline constexpr std::string_view ProgramName = "ShopFloor";

/// The caption of the main window and of message boxes.
std::string GetAppTitle();

/// A text of the install key, such as "UserName" or "Company".
std::optional<std::string> ReadInstallInfo(std::string_view name);

enum class Group4OutOption { Set = 0, NoInstallKey = 1, Missing = 2, NotText = 3 };

/// `Set` on a station whose raster-file output feeds a controller's printer.
Group4OutOption ReadGroup4OutOption();

} // namespace shopfloor::shell
