// The raster blocks that vector code carries: placed, scaled and decoded once for the page.
#pragma once

#include "graphics/vector/scene.h"

namespace graphics {

/// A placer for the blocks of one drawing. Its pictures do not need the code any longer. It throws
/// platform::FormatError for a block that contradicts itself or its data.
[[nodiscard]] RasterBlockPlacer MakeBlockPlacer();

} // namespace graphics
