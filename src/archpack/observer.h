// How packing and unpacking tell of their progress.
#pragma once

#include "archpack/archive_format.h"

#include <functional>

namespace archpack {

/// In bytes. While unpacking, the packed counts repeat the unpacked ones.
struct Progress {
    std::uint64_t fileDone = 0;
    std::uint64_t fileSize = 0;
    std::uint64_t allDone = 0;
    std::uint64_t allSize = 0;
    std::uint64_t filePacked = 0;
    std::uint64_t earlierPacked = 0;
};

/// Either member may be empty.
struct Observer {
    /// A line for each file.
    std::function<void(const std::string&)> text;
    /// Called after each block. False stops packing; unpacking goes on.
    std::function<bool(const ArchiveEntry&, const Progress&)> progress;
};

} // namespace archpack
