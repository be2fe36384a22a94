// Changes to the table of transfer methods, which are stored at once, wherever they are made.
#pragma once

#include "shopfloor/settings/settings.h"
#include "shopfloor/settings/working_values.h"

namespace shopfloor {

/// False, with nothing changed, when the table is full or the method has no name.
bool AddTransferMethod(Settings& settings, WorkingValues& values, TransferMethod method);
/// Replaces method `index`, one of those in use.
void ReplaceTransferMethod(Settings& settings, WorkingValues& values, std::size_t index,
                           TransferMethod method);
/// Moves the later methods up, with their script names, and keeps the last method chosen for
/// sending pointing at the same method, or at none when that was the one deleted.
void DeleteTransferMethod(Settings& settings, WorkingValues& values, std::size_t index);

/// How a method shows in a list: its name, " -x" and its script, and its arguments.
[[nodiscard]] std::string DescribeTransferMethod(const TransferMethod& method);

} // namespace shopfloor
