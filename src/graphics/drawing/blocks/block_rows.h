// Decodes the rows of a raster block onto a canvas. Both functions return how many source rows the
// records held, and throw platform::FormatError for a record that is damaged.
#pragma once

#include "graphics/drawing/blocks/block_frame.h"
#include "graphics/raster/canvas.h"

namespace graphics {

/// Rows of bits, and rows coded as Group 3 or Group 4.
int DrawBilevelRows(const imaging::RasterBlock& block, const BlockFrame& frame,
                    const Canvas& canvas);

enum class Dither { Screen, ErrorDiffusion };

/// Rows of one byte for each pixel, 0 being black.
int DrawGreyRows(const imaging::RasterBlock& block, const BlockFrame& frame, Dither dither,
                 const Canvas& canvas);

} // namespace graphics
