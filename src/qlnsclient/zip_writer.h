// The ZIP archive that carries a work request to the service: every entry deflated (raw deflate,
// no data descriptors), with its name once more in UTF-16 in extra field 0x0008, which the
// service reads.
#pragma once

#include "platform/hresult.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace qlnsclient {

struct ZipSource {
    std::string path;   ///< The file to pack.
    std::string folder; ///< Its folder inside the archive; empty for the root.
};

/// Told the entry in hand, its file's percentage and the overall percentage; true stops the work.
/// A failure is told once more, with its result (negative) in place of both percentages.
using ZipProgress =
    std::function<bool(std::string_view entry, int filePercent, int overallPercent)>;

/// The fields of the format: sizes and offsets are 32-bit, the entry count and name lengths
/// 16-bit. Smaller limits are for tests.
struct ZipLimits {
    std::uint64_t bytes = 0xFFFFFFFFu;
    std::uint32_t entries = 0xFFFFu;
};

/// "folder/name": backslashes become slashes, and the base name of the source follows.
std::string ZipEntryName(const ZipSource& source);

/// Writes the archive. S_OK, E_ABORT when progress stopped it, HRESULT_FROM_WIN32 of a file
/// failure (ERROR_FILE_TOO_LARGE past a limit of the format), E_OUTOFMEMORY or E_FAIL. A failed
/// archive is deleted.
platform::HRESULT CreateZipArchive(const std::string& archivePath,
                                   const std::vector<ZipSource>& sources,
                                   const ZipProgress& progress, const ZipLimits& limits = {});

} // namespace qlnsclient
