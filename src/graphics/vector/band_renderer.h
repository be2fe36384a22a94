// Renders vector code into 1-bit bands. The code is decoded once for the page:
//
//     const DisplayList list = DecodeForBands(scene, options, placeBlock);
//     list.Render(Canvas(band.bitmap, band.firstRow));    // each band, on any thread
#pragma once

#include "graphics/render_options.h"
#include "graphics/vector/display_list.h"

namespace graphics {

/// Throws platform::Error when the code cannot be decoded to its end. Without `placeBlock`, raster
/// blocks are left out. Only the pictures of such blocks still need the scene's code afterwards.
[[nodiscard]] DisplayList DecodeForBands(const VectorScene& scene, const RenderOptions& options,
                                         const RasterBlockPlacer& placeBlock = {});

} // namespace graphics
