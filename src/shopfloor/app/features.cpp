#include "shopfloor/app/features.h"

#include "shopfloor/shell/ui/workspace.h"

namespace shopfloor {

void InstallFeatures([[maybe_unused]] shell::Workspace& workspace) {}

} // namespace shopfloor
