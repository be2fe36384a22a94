#include "imaging/imagekit/image_node.h"

namespace imagekit {

Properties::Properties(const Defaults& defaults)
    : penSet(defaults.penSet),
      paperWidth(defaults.paperWidth),
      paperHeight(defaults.paperHeight),
      paperHorzDpi(defaults.paperHorzDpi),
      paperVertDpi(defaults.paperVertDpi),
      paperUnits(defaults.units),
      paperRotation(static_cast<std::uint32_t>(defaults.paperRotation)),
      drawingHorzDpi(defaults.paperHorzDpi),
      drawingVertDpi(defaults.paperVertDpi),
      drawingUnits(defaults.units),
      drawingRotation(static_cast<std::uint32_t>(defaults.drawingRotation)),
      alignment(defaults.alignment),
      drawingXOffset(defaults.drawingXOffset),
      drawingYOffset(defaults.drawingYOffset),
      hpglResolution(defaults.hpglResolution),
      cad{.plotStyleOrPenSet = defaults.cadPlotStyleOrPenSet},
      calcomp{.resolution = defaults.calcompResolution},
      dwf{.ditherMethod = defaults.dwfDitherMethod}
{}

} // namespace imagekit
