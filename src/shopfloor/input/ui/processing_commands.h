// The job window's commands that show how its drawings are processed.
#pragma once

namespace shopfloor::shell {
class Workspace;
}

namespace shopfloor {

/// Gives every job window the commands, as it opens.
void InstallProcessingCommands(shell::Workspace& workspace);

} // namespace shopfloor
