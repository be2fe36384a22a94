// The nearest standard sheet for a drawing whose plot-control header asks for one.
#pragma once

#include "records/image.h"

namespace rzm {

/// Replaces the paper of a top-level drawing by the ANSI or architectural sheet (ISO A and B
/// sheets with `metric`) that holds it best, turned as the drawing is, and recomputes its size
/// from its extents. A drawing that no sheet suits keeps its own size, at least 8 by 8 inches.
/// Members are left alone.
void ChooseStandardPaperSize(records::Image& drawing, bool metric);

} // namespace rzm
