#include "shopfloor/app/features.h"

#include "shopfloor/input/ui/input_windows.h"
#include "shopfloor/shell/ui/workspace.h"

namespace shopfloor {

void InstallFeatures(shell::Workspace& workspace)
{
    InstallInputWindows(workspace);
}

} // namespace shopfloor
