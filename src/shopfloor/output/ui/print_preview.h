// Shows the pages that the system printer would print of a job. Nothing is logged or accounted.
#pragma once

class QPrinter;

namespace shopfloor::jobs {
class JobWindow;
}

namespace shopfloor::output {

/// On the paper of `printer`. True when the operator leaves it with Print.
[[nodiscard]] bool ShowPrintPreview(jobs::JobWindow& window, const QPrinter& printer);

} // namespace shopfloor::output
