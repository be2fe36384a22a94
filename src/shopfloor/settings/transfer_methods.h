// Changes to the table of transfer methods, which are written to the settings file at once,
// wherever they are made.
#pragma once

#include "shopfloor/settings/configuration.h"

namespace shopfloor {

/// False, with nothing changed, when the table is full or the method has no name.
bool AddTransferMethod(Configuration& configuration, TransferMethod method);
/// Replaces method `index`, one of those in use.
void ReplaceTransferMethod(Configuration& configuration, std::size_t index, TransferMethod method);
/// Moves the later methods up, with their script names, and keeps the last method chosen for
/// sending pointing at the same method, or at none when that was the one deleted.
void DeleteTransferMethod(Configuration& configuration, std::size_t index);

/// How a method shows in a list: its name, " -x" and its script, and its arguments.
[[nodiscard]] std::string DescribeTransferMethod(const TransferMethod& method);

} // namespace shopfloor
