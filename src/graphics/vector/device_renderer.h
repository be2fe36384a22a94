// Renders vector code onto a device.
#pragma once

#include "graphics/render_options.h"
#include "graphics/vector/device_sink.h"
#include "graphics/vector/scene.h"

namespace graphics {

struct DeviceResult {
    bool cancelled = false;
    /// The drawing's raster blocks, in order. A device takes them as bands.
    std::vector<std::unique_ptr<const BandPicture>> pictures;
};

/// Throws platform::Error when the code cannot be decoded to its end. Without `placeBlock`, raster
/// blocks are left out.
DeviceResult RenderJUVToDC(const VectorScene& scene, const RenderOptions& options, DeviceSink& sink,
                           const RasterBlockPlacer& placeBlock = {});

} // namespace graphics
