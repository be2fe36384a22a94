#include "platform/progress.h"

#include "platform/error.h"

namespace platform {

void ReportOrThrow(Progress* progress, const ProgressState& state)
{
    if (progress && !progress->Report(state))
        throw Cancelled();
}

} // namespace platform
