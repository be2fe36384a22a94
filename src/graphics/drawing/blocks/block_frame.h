// Where the rows and columns of a raster block lie on the page.
#pragma once

#include "graphics/vector/transform.h"
#include "imaging/rasterdecode/row_painter.h"
#include "imaging/vectorcode/raster_block.h"

namespace graphics {

/// One direction of a block. Its output positions are page pixels counted from the block's anchor.
struct BlockAxis {
    bool vertical = false;
    bool backward = false;
    int anchor = 0;
    double scale = 1; ///< output positions for each source pixel
    int sourceSize = 0;

    int OutputSize() const { return Scaled(0, sourceSize).end; }
    /// The output positions that source pixels cover: at least one, so that no thin line is lost.
    imaging::Interval Scaled(int first, int end) const;
    /// The source pixel that is sampled for an output position.
    int SourceOf(int position) const;
    imaging::Interval OnPage(imaging::Interval positions) const;
    /// The output positions that lie in `area`.
    imaging::Interval Within(const Rect& area) const;
};

struct BlockFrame {
    /// The head's resolution and sizes must be positive.
    BlockFrame(const imaging::RasterBlockHead& head, const Transform& transform);

    Rect OnPage(imaging::Interval columnPositions, imaging::Interval rowPositions) const;
    Rect Bounds() const { return OnPage({0, columns.OutputSize()}, {0, rows.OutputSize()}); }

    BlockAxis columns; ///< along a row
    BlockAxis rows;    ///< from row to row
};

} // namespace graphics
