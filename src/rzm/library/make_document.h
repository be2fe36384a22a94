// New containers from drawings: the drawing with its pen set, preview, thumbnail and title block,
// and the directory texts of the module defaults.
#pragma once

#include "records/image.h"
#include "rzm/container/rzm_document.h"
#include "rzm/pictures/module_defaults.h"
#include "rzm/pictures/thumbnail.h"

namespace rzm {

struct SaveRequest {
    std::string file;
    std::string password;
    /// Stored as the document's security GUID when not empty.
    std::string securityGuid;
    /// The drawing file to store; when empty, the drawing's own data is stored.
    std::string drawingFile;
    const records::Image* drawing = nullptr;
    const CThumbnail* preview = nullptr;
    const CThumbnail* titleBlock = nullptr;
    int thumbnailHeight = 100;
    const tagRZMDefaults* defaults = nullptr;
};

/// Stores page 0 of a container from a drawing and its pictures. True only when every step
/// succeeded and the document was closed whole.
[[nodiscard]] bool SaveRZM(const SaveRequest& request);

/// Whether a document opened by its path for a change was there to be opened. The functions that
/// change a document by its path make none where there is none: they fail with `NotOpen` and
/// leave the new document untouched, so that its close removes it again.
[[nodiscard]] bool OpenedExisting(const CRZM& document);

/// Makes a container of a drawing file turned by `degrees`: at `target`, or, when that names
/// only a folder, under a name made from the default sheet text and the current time.
[[nodiscard]] bool MakeRZM(const std::string& target, const std::string& drawingFile,
                           const std::string& password, const std::string& securityGuid,
                           int degrees, bool titleBlock);

/// Stores a drawing file as page 0 of an open container, with its pictures.
[[nodiscard]] bool AddNewDrawingToRZM(CRZM& document, const std::string& drawingFile, int degrees,
                                      bool titleBlock);

/// Stores the preview and the thumbnail scaled from it, and the title block when there is one.
[[nodiscard]] bool StorePictures(CRZM& document, std::uint32_t page, const CThumbnail& preview,
                                 const CThumbnail* titleBlock, int thumbnailHeight);

/// The data of a drawing as it is stored: behind any plot-control header.
[[nodiscard]] platform::ByteView StoredData(const records::Image& drawing);

} // namespace rzm
