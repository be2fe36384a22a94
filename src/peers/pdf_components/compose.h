// One PDF file from page images: each page as large as its raster at its density.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace pdfcomponents {

/// Told (pages done, pages in all) after each page; false stops the composition.
using ComposeProgress = std::function<bool(int done, int total)>;

enum class ComposeEnd { Done, Cancelled };

/// Writes the pages of the files in order. The output appears whole or not at all: it is written
/// beside the target and renamed over it. Without `replace` an existing target is refused.
/// platform::Error when a file cannot be read or the output cannot be written.
ComposeEnd ComposePdf(const std::vector<std::string>& pageFiles, const std::string& pdfPath,
                      bool replace, const ComposeProgress& progress);

} // namespace pdfcomponents
