// How large a drawing is printed, which way it is turned, and where it lies on its paper.
//
// `Rotate90` turns a drawing anticlockwise, after `Mirror` has exchanged its left and right.
// Offsets are in the drawing's own dots. A resolution that is not set counts as the default.
#pragma once

#include "graphics/vector/transform.h"
#include "records/image.h"

namespace graphics {

inline constexpr int DefaultResolution = 400;
/// The extents of a label or text lie this many dots outside its ink.
inline constexpr int LabelBorder = 200;

/// Sets `Width` and `Height` from the extents. With `WindowFlag`, vector code takes the window as
/// its extents, and its size follows only with `resizeToWindow`; other drawings stay as they are.
/// Without it, open vector code gets its own extents back.
void FixExtents(records::Image& drawing, bool resizeToWindow);

/// Offsets, window, border, margin, mirror, turns and alignment: what the pages of one file have
/// in common. Paper and scale are not among it.
void CopyLayout(const records::StoredImage& from, records::StoredImage& to);

/// The stored scale, or the largest that fits the paper.
[[nodiscard]] double GetDrawingScale(const records::StoredImage& drawing);

/// Turns the paper and the offsets by a quarter. The caller has set the turn flags.
void RotateDrawing(records::StoredImage& drawing);

/// Turns the paper when it and the drawing disagree in orientation. True when it did.
bool AutoRotateImage(records::Image& drawing);

/// Drawing dots for each paper dot, at the drawing's scale.
struct DotRatio {
    double x = 1;
    double y = 1;
};

[[nodiscard]] DotRatio DotRatioOf(const records::StoredImage& drawing);

/// The offsets that the drawing's `Alignment` gives, without and with `Rotate90`. A label's own
/// shift is added when the label is open, as far as its ink stays on the paper.
[[nodiscard]] Point AlignDrawing(const records::Image& drawing, DotRatio ratio);
[[nodiscard]] Point AlignDrawingRotated(const records::Image& drawing, DotRatio ratio);

/// The part of the paper that a window or page shows, in device pixels. There are
/// `Image::RenderScale` of them to a paper dot.
struct View {
    int width = 0;
    int height = 0;
    /// Where the paper's top left corner lies: the margin less the scroll position.
    Point paperOrigin;

    bool operator==(const View&) const = default;
};

/// Where the drawing lands in the view, which is also the clip box.
[[nodiscard]] records::BandPlacement PlaceDrawing(const records::Image& drawing, const View& view,
                                                  DotRatio ratio);
[[nodiscard]] records::BandPlacement PlaceDrawing(const records::Image& drawing, const View& view);

/// Puts a raster or vector member that lies on the paper of the raster `parent` on the parent
/// itself: at its scale, with its origin on the parent's (vector code from the parent's lower edge
/// up).
void LayOnParent(records::Image& member, const records::Image& parent);

/// Sets the resolutions and the `RenderScale` that are not set to what they count as.
void FillInResolutions(records::StoredImage& drawing);

/// Between the drawing's dots and the view's pixels.
[[nodiscard]] Transform TransformOf(const records::Image& drawing, const View& view);

} // namespace graphics
