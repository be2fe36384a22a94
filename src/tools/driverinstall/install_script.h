// What the installer's call of the driver installer does: it copies the plotter driver as the
// installation media's INF script describes it, and tells the outcome in message boxes.
#pragma once

#include <string_view>

namespace driverinstall {

inline constexpr std::string_view DriverFile = "qyv2000.sys";

/// `folder` holds the script `infName` and the driver; `className`, when given, is the setup class
/// that the script must be of. A folder under three characters or an empty name does nothing.
void ExecuteInstallScript(std::string_view folder, std::string_view infName, const char* className);

} // namespace driverinstall
