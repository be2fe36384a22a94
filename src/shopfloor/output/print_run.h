// One print run, from the checks before it to its entry in the accounts.
#pragma once

#include "shopfloor/output/run_context.h"

namespace shopfloor::output {

/// Throws when the run cannot begin; whatever stops it later is told, and is in the result.
[[nodiscard]] PrintResult PrintSets(RunContext& run, SheetDestination& destination);

} // namespace shopfloor::output
