// The job log, accounting and report windows, and the frame's accounting commands.
#pragma once

#include <optional>
#include <string>

namespace shopfloor::shell {
class Workspace;
}

namespace shopfloor::logs {

void InstallAccounting(shell::Workspace& workspace);

/// The current period's accounting file when it exists; otherwise asks for one. None when the
/// operator cancels.
[[nodiscard]] std::optional<std::string> ChooseAccountingDatabase(shell::Workspace& workspace);

} // namespace shopfloor::logs
