// Drawings as Qt pictures, for windows and desktop printers. Needs no display.
#pragma once

#include "graphics/drawing/grey_raster.h"
#include "graphics/drawing/page.h"

#include <QImage>

class QPainter;

namespace graphics {

/// Copies, as 1-bit and as 8-bit pictures with their colour tables.
[[nodiscard]] QImage ToQImage(const records::BitmapHead& bitmap, bool negative = false);
[[nodiscard]] QImage ToQImage(const GreyRaster& raster, bool negative = false);

enum class BlitMode {
    Copy,
    /// The paper is transparent, so what the device already shows stays between the lines.
    InkOnly,
};

/// Puts the part of a bitmap that begins at `source` into `target`, unscaled. It uses no raster
/// operation, and so works on printers too.
void BlitBandBitmap(QPainter& painter, const QRect& target, const records::BitmapHead& bitmap,
                    QPoint source = {}, BlitMode mode = BlitMode::Copy, bool negative = false);
void BlitBandBitmap(QPainter& painter, const QRect& target, const GreyRaster& raster,
                    QPoint source = {}, bool negative = false);

/// Draws one drawing, without its members, over a picture of the view: vector code in its pens'
/// colours unless it has `Rasterise`, and all else in the ink of its paper. Throws as Page does.
void PaintDrawing(QImage& picture, const records::Image& drawing, const View& view,
                  const PageOptions& options = {});

/// The view of a drawing with its visible members, on white, or on black when it is `Negative`.
/// Throws platform::Cancelled when `render.cancelRequested` stops it.
[[nodiscard]] QImage RenderPicture(const records::Image& drawing, const View& view,
                                   const PageOptions& options = {});

struct PartialPicture {
    QImage picture;
    /// `render.cancelRequested` stopped the rendering, and the picture holds what came before.
    bool interrupted = false;
};

/// As RenderPicture, but a stop asked for by `render.cancelRequested` keeps what has been drawn.
[[nodiscard]] PartialPicture RenderPictureUnlessStopped(const records::Image& drawing,
                                                        const View& view,
                                                        const PageOptions& options = {});

} // namespace graphics
