// The layered-document output: each checked drawing of a job becomes a container in the working
// folder, the batch publishing object publishes them, and what the service answered goes back
// into the job. It runs beside the set loop, not through it.
#pragma once

#include "shopfloor/output/run_context.h"

namespace shopfloor::output {

/// `Printed` only when the operator published and every checked drawing was among what the batch
/// took; `Cancelled` after a cancel; else `NothingPrinted`. Only published drawings are accounted,
/// and the working folder holds none of the run's files afterwards, whatever happened.
[[nodiscard]] PrintResult PublishToLayeredDocuments(RunContext& run);

/// The container name for a drawing: `name` in `folder`, else the first free of "stem_0.ext",
/// "stem_1.ext"... there.
[[nodiscard]] std::string FirstFreeContainerName(const std::string& folder,
                                                 const std::string& name);

} // namespace shopfloor::output
