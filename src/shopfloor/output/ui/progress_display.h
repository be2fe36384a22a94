// Shows a print run in the "Printing Job..." window.
#pragma once

#include "shopfloor/output/run_monitor.h"

namespace shopfloor::shell {
class Workspace;
}

namespace shopfloor::output {

/// The window opens at the first report, and only for an operator.
[[nodiscard]] std::unique_ptr<PrintDisplay> MakeProgressDisplay(shell::Workspace& workspace);

} // namespace shopfloor::output
