// What the operator calls the file formats.
#pragma once

#include "records/file_format.h"

#include <string>

namespace shopfloor::jobs {

/// Such as "HP-GL/2 plot file".
[[nodiscard]] std::string GetFormatDisplayName(records::FileFormat format);

/// Appends the short name, such as "HP-GL/2"; nothing for TIFF and for formats without one.
void AppendFormatKindText(records::FileFormat format, std::string& text);

} // namespace shopfloor::jobs
