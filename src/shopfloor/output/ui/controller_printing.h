// Printing to the printer controller from a job window: its command, and its settings sheet.
#pragma once

namespace shopfloor::shell {
class Station;
}

namespace shopfloor::output {

class PrintFeature;

void InstallControllerPrinting(PrintFeature& feature, shell::Station& station);

} // namespace shopfloor::output
