// A vector-code drawing as it lies on the page: what both renderers start from.
#pragma once

#include "graphics/pens/pen_table.h"
#include "graphics/raster/canvas.h"
#include "graphics/vector/transform.h"

#include <functional>
#include <memory>

namespace graphics {

struct VectorScene {
    /// For an open drawing whose extents are settled. The scene borrows its data.
    static VectorScene Of(const records::Image& drawing, const records::BandPlacement& placement,
                          double drawingScale, const PenTable& pens);

    std::span<const std::uint8_t> code; ///< the whole stream
    std::string name;                   ///< for messages
    Transform transform;
    Rect clip;    ///< page pixels
    Rect extents; ///< page pixels
    PenTable pens;
    bool negative = false;      ///< devices only: white on black
    bool screenedLines = false; ///< devices only: pens have their widths and patterns
    /// Hears now and then how far `code` has been decoded, so that what lies behind can leave
    /// memory.
    std::function<void(const std::uint8_t* end)> passed;
};

/// A raster block that has found its place on the page.
class BandPicture {
public:
    virtual ~BandPicture() = default;

    /// The page pixels outside which it draws nothing.
    virtual Rect Bounds() const = 0;
    /// Draws the part inside the canvas's clip. Called for any band, from several threads at once.
    virtual void Draw(const Canvas& canvas) const = 0;
};

/// Makes the picture of a raster block, which lies in the scene's code. Returns null when there is
/// nothing to draw, and throws when the block is damaged.
using RasterBlockPlacer = std::function<std::unique_ptr<const BandPicture>(
    std::span<const std::uint8_t> block, const VectorScene& scene)>;

} // namespace graphics
