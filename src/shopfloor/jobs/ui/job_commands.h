// The commands that every job window has.
#pragma once

namespace shopfloor::jobs {

class JobWindow;

void AddJobCommands(JobWindow& window);

} // namespace shopfloor::jobs
