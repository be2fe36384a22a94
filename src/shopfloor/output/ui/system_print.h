// Prints a job on a desktop printer: a page for each marked drawing.
#pragma once

#include "shopfloor/output/run_context.h"

class QPagedPaintDevice;
class QPrinter;

namespace shopfloor::output {

/// Paints the pages that the run's request names, and returns their drawings. Throws when one
/// fails.
std::vector<const records::Image*> PaintPages(RunContext& run, QPagedPaintDevice& pages);

/// Prints all pages or none, then logs and accounts them. `printer` says where and on what paper.
[[nodiscard]] PrintResult PrintToSystemPrinter(RunContext& run, const QPrinter& printer);

} // namespace shopfloor::output
