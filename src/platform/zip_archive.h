// ZIP archives of jobs. Failures throw Error; a cancel throws Cancelled.
#pragma once

#include "platform/progress.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct ZipEntry {
    std::string name;
    std::uint64_t size = 0;
    std::uint64_t packedSize = 0;
    std::uint64_t index = 0; ///< Its place in the archive.
};

struct ZipDirectory {
    std::string archivePath;
    std::vector<ZipEntry> entries;
};

/// Lists the files of an archive whose bare names match the wildcard `filter`.
ZipDirectory ALReadDir(const std::string& archivePath, std::string_view filter = "*");

/// Extracts the listed entries into `folder` and gives their paths. Each file is checked and
/// durable before it appears. An archive with a name that would leave the folder, or with two
/// entries of one name, is refused before anything is written.
std::vector<std::string> ALExtract(const ZipDirectory& directory, const std::string& folder,
                                   Progress* progress = nullptr);

/// Packs files under their bare names. A file listed twice is stored once; two files of one name
/// are refused. The archive appears whole and durable, or not at all.
void ALCreate(const std::string& archivePath, const std::vector<std::string>& files,
              Progress* progress = nullptr);

} // namespace platform
