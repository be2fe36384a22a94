// What the accounting windows share: where their pages lie, and the shop's paper names.
#pragma once

#include "ledgerdb/reports/value_text.h"

#include <string>

namespace shopfloor::shell {
class Station;
}

namespace shopfloor::logs {

/// The names of the station's paper sizes, for the paper format column.
[[nodiscard]] ledgerdb::reports::PaperNames PaperNamesOf(shell::Station& station);

/// A file of the program folder, where the pages and their XML lie.
[[nodiscard]] std::string ProgramFile(std::string_view name);

/// A page file that no other window of this station uses; the window deletes it when it closes.
[[nodiscard]] std::string NewPageFile(std::string_view stem);

} // namespace shopfloor::logs
