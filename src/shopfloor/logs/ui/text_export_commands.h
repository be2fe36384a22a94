// The text exports that the job log and the accounting windows both offer.
#pragma once

#include <QString>

#include <functional>

namespace platform::ui {
class CommandTable;
}

namespace shopfloor::logs {

/// Adds "Export as Comma-Separated Text..." and "Export as Tab-Separated Text...", which call
/// `exportAs` with their separator.
void AddTextExportCommands(platform::ui::CommandTable& commands,
                           const std::function<void(char separator)>& exportAs);

/// The file types that the save dialog of a text export offers.
[[nodiscard]] QString TextExportFilter();

} // namespace shopfloor::logs
