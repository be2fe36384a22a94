#pragma once

#include "graphics/drawing/page.h"
#include "graphics/drawing/painter/picture.h"
#include "graphics/ruler/viewport.h"

#include <QImage>

namespace shopfloor::render {

using graphics::Viewport;

struct DisplayOptions {
    bool grey = false;      ///< rendered four times as large, and reduced
    bool rasterise = false; ///< vector code as it prints, not in its pens' colours
    bool outlines = false;
    bool frame = true; ///< dotted, round the extents of vector code
    graphics::PageOptions page;
};

/// The window's view of the sheet that `drawing` lies on, with everything else on it. Throws when
/// the drawing cannot be rendered. Vector code drawn in its pens' colours stops early, with what it
/// has drawn, when `page.render.cancelRequested` asks for it; the grey and rasterised forms do not.
[[nodiscard]] graphics::PartialPicture
RenderView(const records::Image& drawing, const Viewport& viewport, const DisplayOptions& options);

/// The number of the uppermost pen that draws within a few pixels of a point.
[[nodiscard]] std::optional<int> PenNear(const records::Image& drawing, const Viewport& viewport,
                                         QPoint point, const DisplayOptions& options);

} // namespace shopfloor::render
