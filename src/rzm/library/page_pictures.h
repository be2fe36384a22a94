// Turning a container page and making its pictures again: preview, thumbnail, title block and
// one preview for each stamp.
#pragma once

#include "records/image.h"
#include "rzm/container/rzm_document.h"

#include <optional>

namespace rzm {

/// Turns page 0 by `degrees` (any whole number; 450 is 90) with its stamps, and renders its
/// pictures again. False when the page cannot be read, a stamp's resolution is zero or a picture
/// cannot be stored.
[[nodiscard]] bool RotateRZMDirect(CRZM& document, int degrees, bool titleBlock);
[[nodiscard]] bool RotateRZM(const std::string& file, const std::string& password, int degrees,
                             bool titleBlock);

/// Renders a stamp alone at the scale of page 0's preview, in red on transparent paper, and
/// stores it as the preview of stamp `index`.
[[nodiscard]] bool GenerateStampPreview(CRZM& document, const records::Image& stamp,
                                        std::uint32_t index);

/// Renders the title-block area of page 0 again and stores it.
[[nodiscard]] bool RegenerateTitleBlock(const std::string& file, const std::string& password);

/// `area`, in pixels of the page's preview, rendered `width` wide at most and `height` high, as
/// PNG; nothing when the page cannot be rendered.
struct PreviewArea {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};
[[nodiscard]] std::optional<platform::Bytes> GetZoomPNGDirect(CRZM& document, std::uint32_t page,
                                                              const PreviewArea& area, int width,
                                                              int height);

/// The placement of a stamp after its page turned by a quarter turn or more, in the stamp's dots.
struct StampPlacement {
    std::int64_t x = 0;
    std::int64_t y = 0;
};
/// Nothing when a resolution is zero.
[[nodiscard]] std::optional<StampPlacement> TurnedPlacement(const records::Image& page,
                                                            const records::Image& stamp,
                                                            StampPlacement placement, int degrees);
/// Turns the placements of page 0's stamps, the members of `page`, with their page: every one,
/// or, when one cannot be turned, none.
[[nodiscard]] bool TurnStamps(CRZM& document, records::Image& page, int degrees);

} // namespace rzm
