// Between a drawing and the record that a container page keeps of it.
#pragma once

#include "records/image.h"
#include "rzm/container/rzm_records.h"

namespace rzm {

/// Writes the drawing's geometry, placement, turn and format into the record and marks it to be
/// written back.
void PImageToRZMDrawing(const records::Image& drawing, tagRZMDrawing& record);

/// Sets the drawing from the record. A turn that is no quarter leaves the drawing's own.
void RZMDrawingToPImage(const tagRZMDrawing& record, records::Image& drawing);

} // namespace rzm
