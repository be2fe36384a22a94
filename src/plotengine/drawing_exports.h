// The functions on drawings that the engine's library exports, for a viewer that draws with it.
#pragma once

#include "platform/export.h"

#include <cstdint>
#include <string>

namespace records {
class Image;
}

namespace plotengine {

class CPrinter;

extern "C" {
/// The printer object whose settings these functions use. A viewer may put its own here.
SHOPFLOOR_API extern CPrinter* gPrinter;
/// Known once a drawing has been opened; 0 in a process without a screen.
SHOPFLOOR_API extern int gScreenWidth;
SHOPFLOOR_API extern int gScreenHeight;
}

// These give 0, or 1 with the reason in `error`.
SHOPFLOOR_EXPORT std::uint32_t DetectFileStart(records::Image* drawing, std::string& error);
SHOPFLOOR_EXPORT std::uint32_t FileFormatStart(records::Image* drawing, std::string& error);
SHOPFLOOR_EXPORT std::uint32_t FileFormatEnd(records::Image* drawing, std::string& error);
SHOPFLOOR_EXPORT std::uint32_t DetectFileEnd(records::Image* drawing);

/// Opens a drawing. A failure is shown, and leaves the format `None`.
SHOPFLOOR_EXPORT void ValidatePImage(records::Image* drawing);
/// The `mode` that leaves a drawing open, and only has it rendered again.
inline constexpr std::uint32_t OnlyRenderAgain = 4096;
SHOPFLOOR_EXPORT void InvalidatePImage(records::Image* drawing, std::uint32_t mode);
SHOPFLOOR_EXPORT records::Image* FixExtents(records::Image* drawing, int resizeToWindow);

/// Mode 0 applies the drawing's plot-control file to it; mode 1 only reads its pens. 0 when the
/// file cannot be parsed.
SHOPFLOOR_EXPORT int ParseJDX(records::Image* drawing, int mode);

SHOPFLOOR_EXPORT double GetDrawingScale(const records::Image* drawing);
SHOPFLOOR_EXPORT void RotateDrawing(records::Image* drawing);
SHOPFLOOR_EXPORT records::Image* GetNextImage(const records::Image* drawing);
SHOPFLOOR_EXPORT bool IsRasterImageFormat(const records::Image* drawing);
SHOPFLOOR_EXPORT void AlignDrawing(const records::Image* drawing, double xRatio, double yRatio,
                                   int* x, int* y);
SHOPFLOOR_EXPORT void AlignDrawingRotated(const records::Image* drawing, double xRatio,
                                          double yRatio, int* x, int* y);
/// Places an open drawing in its `RasterContext`, so that pixel (originX, originY) of the paper
/// lands on (viewLeft, viewTop) of the context's bitmap.
SHOPFLOOR_EXPORT void CalculateRotationAndOffsetsBeforePrinting(records::Image* drawing,
                                                                double xRatio, double yRatio,
                                                                int viewLeft, int viewTop,
                                                                int originX, int originY);

/// Reduce four times `rows` rows of bits, in place, to the levels of their blocks of 4 by 4: two to
/// a byte, or one to a byte with `base` added. A mark behind the result keeps a second call from
/// reducing it again.
SHOPFLOOR_EXPORT void Convert4x4(std::uint8_t* bits, int rowBytes, int rows);
SHOPFLOOR_EXPORT void Convert4x4to8(std::uint8_t* bits, int rowBytes, int rows, std::uint8_t base);

} // namespace plotengine
