#include "shopfloor/jobs/job_context.h"

#include "graphics/drawing/drawing_file.h"

namespace shopfloor::jobs {

JobContext::JobContext(Configuration& configuration) : configuration_(configuration) {}

JobContext::~JobContext() = default;

graphics::OpenOptions JobContext::OpenOptions() const
{
    return {.formats = graphics::FormatSupport::Convertible,
            .ignorePlotControl = Values().Job.IgnoreJdx,
            .textSheet = Values().Input.AsciiConversionParameters};
}

} // namespace shopfloor::jobs
