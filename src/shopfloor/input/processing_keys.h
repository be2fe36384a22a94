// The keys below FILE_PROCESSING that say what is done with each type of file.
#pragma once

#include "records/file_format.h"

#include <string>

namespace shopfloor {

class Settings;

/// Such as "FILE_PROCESSING/HPGL2/PASS_THROUGH".
[[nodiscard]] std::string ProcessingKey(records::FileFormat format, std::string_view name);

/// Creates the PASS_THROUGH keys that are missing; the others keep their values.
void RegisterPassThroughKeys(Settings& settings);

/// Whether layered documents are taken apart before they are printed or sent, and where to.
struct RzmPreprocessing {
    bool Enabled = false;
    std::string Folder;
};

/// Creates the keys when they are missing, and gives their present values.
RzmPreprocessing RegisterRZMPreprocessSettings(Settings& settings);

} // namespace shopfloor
