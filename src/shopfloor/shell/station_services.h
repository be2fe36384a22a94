// Small services that many parts of the main program use.
#pragma once

#include <string>
#include <string_view>

namespace shopfloor::shell {

/// Warns when fewer than 5,000,000 bytes are free where `path` lies (by default in the station
/// folder). False when the operator then cancels.
bool CheckDiskSpace(const std::string& path = {});

/// Adds text, with the caller's own line end, to "YZO.LOG". A failure is ignored.
void AppendToWindowsLog(std::string_view text);

} // namespace shopfloor::shell
