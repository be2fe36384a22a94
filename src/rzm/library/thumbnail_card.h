// The small card that the main program shows for a container: its thumbnail, when its drawing
// was last changed, and four marks for redlines, stamps, digital origin and mini containers.
#pragma once

#include "rzm/container/rzm_document.h"
#include "rzm/pictures/dib.h"

#include <memory>

namespace rzm {

inline constexpr int CardWidth = 180;
inline constexpr int CardHeight = 140;

/// The card of page 0, 8 bits a pixel; null when the document is not open or has no thumbnail.
[[nodiscard]] std::unique_ptr<Dib> GetThumbnailViewBitmap(CRZM& document);
[[nodiscard]] std::unique_ptr<Dib> GetThumbnailViewBitmap(const std::string& file,
                                                          const std::string& password);

} // namespace rzm
