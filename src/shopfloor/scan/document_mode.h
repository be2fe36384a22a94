// Scanning by document: each document gets a folder of its own and a small information file, and
// every TIFF header of the scan carries a description of it.
#pragma once

#include "platform/clock.h"

#include <string>

namespace shopfloor::scan {

struct DocumentInfo {
    std::string name;        ///< Names the document's folder; at most 20 characters.
    std::string description; ///< At most 50.
    std::string third;       ///< At most 30.
    bool firstFlag = false;  ///< Shown red.
    bool secondFlag = false; ///< Shown green.
};

inline constexpr std::size_t DescriptionBlockSize = 512;

/// The text of every TIFF header of a scan, at most 512 bytes; outside the document mode with no
/// document.
[[nodiscard]] std::string ScanDescription(const DocumentInfo* document,
                                          const platform::SystemTime& now);
/// What "PLOVIDOC.DAT" in the document's folder holds.
[[nodiscard]] std::string DocumentDataText(const DocumentInfo& document);
/// The document's folder: beside the present scan folder, named for the document.
[[nodiscard]] std::string DocumentFolder(const std::string& scanFolder, std::string_view name);
/// "12/29/26  9:05:07" in the local time.
[[nodiscard]] std::string DocumentDateTime(const platform::SystemTime& now);

} // namespace shopfloor::scan
