// A container page as a drawing with its stamps as members, for the renderer and the print
// engine; and the temporary files that this leaves.
#pragma once

#include "records/image.h"
#include "rzm/container/rzm_document.h"

#include <memory>
#include <optional>

namespace rzm {

struct PageImageOptions {
    /// The data is kept in memory; otherwise it is saved into temporary files.
    bool inMemory = true;
    /// Where the drawing is saved; a new temporary file when it is not given.
    std::string drawingFile;
};

/// The drawing of a page with a member for every stamp that can be read, in stamp order. Null on
/// failure, with `LastError()` telling why.
[[nodiscard]] std::unique_ptr<records::Image> RZMToPImage(CRZM& document, std::uint32_t page,
                                                          const PageImageOptions& options = {});
[[nodiscard]] std::unique_ptr<records::Image> RZMToPImage(const std::string& file,
                                                          const std::string& password,
                                                          std::uint32_t page,
                                                          const PageImageOptions& options = {});

/// Deletes the files that RZMToPImage made for a drawing and its members: their data and their
/// pen sets. A file that it did not make, such as the default pen set, is never deleted.
void DeleteRZMTempFiles(const records::Image& drawing);

/// Deletes what RZMToPImage saved for a drawing, then the drawing.
struct DeleteWithTempFiles {
    void operator()(records::Image* drawing) const;
};

/// A page made only for the library's own work: its temporary files go with it.
using WorkingPage = std::unique_ptr<records::Image, DeleteWithTempFiles>;

/// The page in memory (its pen sets in temporary files, which go with it). Null on failure.
[[nodiscard]] WorkingPage RZMToWorkingPage(CRZM& document, std::uint32_t page);

} // namespace rzm
