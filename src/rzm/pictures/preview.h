// The pictures of a drawing that a container page stores: the preview, from which the thumbnail
// is scaled, and the enlarged title block. They are rendered by the one renderer, in 16 greys.
#pragma once

#include "graphics/drawing/prepare.h"
#include "rzm/pictures/library_error.h"
#include "rzm/pictures/module_defaults.h"
#include "rzm/pictures/thumbnail.h"

#include <optional>

namespace rzm {

struct PreviewRequest {
    /// The drawing file; may be empty when `source` is given, and replaces its file otherwise.
    std::string file;
    /// A drawing to be shown with its visible members. Left unchanged.
    const records::Image* source = nullptr;
    /// For a file: 0, 90, 180 or 270 degrees anticlockwise. A source keeps its own turn.
    int degrees = 0;
    bool titleBlock = false;
    bool titleBlockOnly = false;
    /// A source's members are drawn; otherwise they are left out.
    bool keepMembers = true;
    /// How to expand a layered document and choose paper; see graphics::PrepareOptions.
    graphics::PrepareOptions prepare;
};

struct PreviewPictures {
    std::optional<CThumbnail> preview;
    std::optional<CThumbnail> titleBlock;
    /// The prepared drawing's stored fields: its paper, size and turn as they were rendered.
    std::optional<records::StoredImage> prepared;
    /// The prepared drawing, closed, for storing: what `prepared` describes, with its file.
    std::unique_ptr<records::Image> drawing;
    LibraryError error = LibraryError::None;
};

/// Renders the preview (`previewHeight` high, as wide as the paper's proportions give) and, when
/// asked and the defaults give a title-block area, the title block.
[[nodiscard]] PreviewPictures GeneratePreview(const PreviewRequest& request,
                                              const ModuleDefaults& defaults);

/// The preview's width for paper of these proportions; 0 when there is none.
[[nodiscard]] int PreviewWidth(const records::StoredImage& drawing, int previewHeight);

/// Places a drawing of a file as a new drawing of the document functions: detected and opened,
/// at the base resolution, turned by `degrees`, with the job defaults of `defaults`.
[[nodiscard]] std::unique_ptr<records::Image>
DrawingForPictures(const std::string& file, int degrees, const ModuleDefaults& defaults);

} // namespace rzm
