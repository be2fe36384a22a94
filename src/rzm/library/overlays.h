// Stamps and overlays added to a container's first page, and drawings made into containers.
#pragma once

#include "records/image.h"
#include "rzm/container/rzm_document.h"

namespace rzm {

struct OverlayRequest {
    std::string file;
    std::string name;
    std::string description;
    std::string stampPassword;
    int degrees = 0;
    /// 1 for stamps; overlays keep the caller's type.
    int overlayType = 1;
};

/// Places a drawing file as the next stamp of page 0, with its preview.
[[nodiscard]] bool AddOverlayToRZMDirect(CRZM& document, const OverlayRequest& overlay);
[[nodiscard]] bool AddOverlayToRZM(const std::string& file, const std::string& password,
                                   const OverlayRequest& overlay);

struct DrawingToDocument {
    /// Put directly before the name.
    std::string folderPrefix;
    std::string password;
    std::string securityGuid;
    /// The name carries the drawing's creation stamp, which is made when it has none.
    bool stampName = false;
};

/// Writes a drawing and its members into a container named after the drawing, and records the
/// container's path in the drawing's `RZMFileName`. An existing container keeps its page's turn.
[[nodiscard]] bool PImageToRZM(records::Image& drawing, const DrawingToDocument& request);

} // namespace rzm
