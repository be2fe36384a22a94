#include "shopfloor/jobs/job_context.h"

#include "shopfloor/input/input_processor.h"

namespace shopfloor::jobs {

JobContext::JobContext(Configuration& configuration)
    : configuration_(configuration),
      ownInput_(std::make_unique<InputProcessor>(configuration)),
      input_(*ownInput_)
{}

JobContext::JobContext(Configuration& configuration, InputProcessor& input)
    : configuration_(configuration), input_(input)
{}

JobContext::~JobContext() = default;

} // namespace shopfloor::jobs
