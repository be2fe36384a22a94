// The names that scanned sheets get: from a pattern such as "SCAN####" and a running number.
#pragma once

#include "plotengine/device/scan_format.h"

#include <string>
#include <string_view>

namespace shopfloor::scan {

/// The longest pattern that the dialogs take and the engine is told; a longer one from a job's
/// ini file is refused.
inline constexpr std::size_t LongestPattern = 80;
/// Stands for the extension of a file that is yet to be scanned or moved.
inline constexpr std::string_view UnknownExtension = ".???";

/// The file that sheet `number` of the scan dialog goes to: "FILE####" and 42 give
/// "FOLDER\FILE0042.TIF". A pattern without "#" names every sheet alike.
[[nodiscard]] std::string DialogFileName(std::string_view folder, std::string_view pattern,
                                         int number, plotengine::ScanFormat format);

/// The name that a scan job gives its file `number`: "SCAN####" and 7 give "SCAN0007.???", and with
/// `extension` ".tif" "SCAN0007.tif".
[[nodiscard]] std::string MakeScanFileName(std::string_view pattern, int number,
                                           std::string_view extension = UnknownExtension);

/// The number in a scanned file's name, read against the pattern that named it: with "FILE####",
/// "FILE0042.TIF" and "FILEX042" give 42, "FILE.TIF" and "XFILE0042" give -1.
[[nodiscard]] int ScanNumberFromName(std::string_view path, std::string_view pattern);

} // namespace shopfloor::scan
