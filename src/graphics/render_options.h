// What differs between the programs that render, and between one rendering and the next.
#pragma once

#include <functional>
#include <memory>

namespace records {
struct FillPatternTable;
}

namespace graphics {

struct RenderOptions {
    /// The fill patterns in use; null for the built-in ones.
    std::shared_ptr<const records::FillPatternTable> patterns;
    /// Greys become the Block patterns and the 8 by 8 dither instead of the halftone screen.
    bool oldDither = false;
    /// Bands only: the least width of a pen that draws at all, in pixels.
    int minimumWidth = 1;
    /// The print engine's reading of the code: pen 0 stands for every pen in a width command and
    /// for the current pen in an effect, and effect 2 makes white pens opaque like the others.
    bool enginePens = false;

    // The rest concerns devices only, not bands.
    bool drawVectors = true;
    bool drawRasterBlocks = true;
    /// Three dotted rectangles mark the extents. For screens, never for printed output.
    bool drawFrame = false;
    bool outlinePolygons = false;
    /// Asked every few thousand points; true ends the rendering.
    std::function<bool()> cancelRequested;
};

} // namespace graphics
