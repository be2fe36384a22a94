// The files that a plot-parameter file needs beside itself.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace shopfloor::delivery {

/// The first argument of each line of a batch file, but its first, that begins with "copy ".
[[nodiscard]] std::vector<std::string> CollectBatchCopyFiles(std::string_view batch);
/// The values of "metafile" and "reference_file[n]".
[[nodiscard]] std::vector<std::string> CollectParReferences(std::string_view parameters);

/// From the batch file of the same name when there is one, else from the file itself. Names that
/// are not absolute lie beside it. Nothing for a file that cannot be read.
[[nodiscard]] std::vector<std::string> FilesReferredToBy(const std::string& parameterFile);

} // namespace shopfloor::delivery
