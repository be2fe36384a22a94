// What the viewer control takes from the station's settings.
#pragma once

#include <string>
#include <string_view>

namespace controls::drawingpane {

inline constexpr std::string_view SettingsKey = R"(Software\Wuq\WZX\DrawingPane)";
inline constexpr std::string_view PenSetValue = "PenSet";

/// The pen set that the control draws with: the setting, else the standard one of the program
/// folder.
[[nodiscard]] std::string PenSetPath();

} // namespace controls::drawingpane
