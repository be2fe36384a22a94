// Whole views of a drawing for screens and stored previews, in black and white or in greys.
#pragma once

#include "graphics/drawing/grey_raster.h"
#include "graphics/drawing/page.h"

namespace graphics {

/// One drawing without its members. A drawing whose `OverlayType` is 1 or 2 gets the overlay
/// colours. Like all that follows, it throws as Page does.
[[nodiscard]] GreyRaster RenderGrey(const records::Image& drawing, const View& view,
                                    const PageOptions& options = {});

/// A drawing with its visible members merged into it.
[[nodiscard]] GreyRaster RenderGreyWithMembers(const records::Image& drawing, const View& view,
                                               const PageOptions& options = {});

/// How a drawing shows beneath a member of it that is being looked at.
enum class Underlay { None = 0, Faded = 1, Full = 2 };

/// A member over its parent, which is drawn at the member's `RenderScale`.
[[nodiscard]] records::BandBitmap RenderOverlayImage(const records::Image& member,
                                                     Underlay underlay, const View& view,
                                                     const PageOptions& options = {});

/// Keeps the last rendering of a drawing, so that painting an unchanged view decodes nothing. It
/// renders again when the view or a stored field has changed, or `Image::RenderState` has been
/// emptied: do that when the options or the files behind the drawing change.
class RenderCache {
public:
    const records::BitmapHead& Bitmap(records::Image& drawing, const View& view,
                                      const PageOptions& options = {});
    const GreyRaster& Grey(records::Image& drawing, const View& view,
                           const PageOptions& options = {});

private:
    struct Key {
        records::StoredImage drawing;
        View view;
        int overlayType = 0;
        bool grey = false;

        bool operator==(const Key&) const = default;
    };

    void Refresh(records::Image& drawing, const View& view, bool grey, const PageOptions& options);

    std::optional<Key> key_;
    records::BandBitmap bitmap_;
    GreyRaster grey_;
};

} // namespace graphics
