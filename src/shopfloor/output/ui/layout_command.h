// The job window's command that opens the output layout sheet for the current drawing.
#pragma once

namespace shopfloor::jobs {
class JobWindow;
}

namespace shopfloor::shell {
class Station;
}

namespace shopfloor::output {

class PrintService;

void AddLayoutCommand(jobs::JobWindow& window, shell::Station& station, PrintService& service);

} // namespace shopfloor::output
