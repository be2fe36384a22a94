// The label editor's command in the job windows.
#pragma once

namespace shopfloor::shell {
class Workspace;
}

namespace shopfloor::labels {

void InstallLabels(shell::Workspace& workspace);

} // namespace shopfloor::labels
