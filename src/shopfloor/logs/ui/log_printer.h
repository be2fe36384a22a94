// Prints the report of each chosen job of a log: its order details and its drawings, with the
// job block repeated on each further page of a job.
#pragma once

#include "shopfloor/logs/log_job.h"

#include <string>
#include <vector>

class QPagedPaintDevice;

namespace shopfloor::shell {
class InfoBar;
}

namespace shopfloor::logs {

/// Throws when the pages cannot be printed. A preview keeps each job on one page.
void PrintJobReports(const std::string& title, const std::vector<const LogJobHeader*>& jobs,
                     QPagedPaintDevice& pages, bool preview = false);

/// One page of what the information bar tells. Throws when it cannot be printed.
void PrintInfoBarPage(const shell::InfoBar& bar, QPagedPaintDevice& pages);

} // namespace shopfloor::logs
