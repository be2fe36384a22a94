// Gives the station's input processing its progress windows and prompts.
#pragma once

namespace shopfloor::shell {
class Workspace;
}

namespace shopfloor {

/// They last as long as the workspace.
void InstallInputWindows(shell::Workspace& workspace);

} // namespace shopfloor
