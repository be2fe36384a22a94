// Writes the files of an archive into a folder.
#pragma once

#include "archpack/observer.h"

namespace archpack {

/// Makes the folder; an empty one is the current directory. Entries that were not packed, or whose
/// name is a path, are skipped. Each file appears whole and durable, or not at all, and the first
/// that fails throws platform::Error.
void ExtractEntries(platform::ByteView archive, const ArchiveDirectory& directory,
                    const std::string& folder, const Observer& observer);

} // namespace archpack
