// What opening a drawing does for each file format.
#pragma once

#include "graphics/drawing/drawing_file.h"

namespace graphics {

class LabelLayout;

/// The body of StartImageDecoder. It may leave the drawing half started when it throws.
void StartFormat(records::Image& drawing, const OpenOptions& options);

/// Gives a label or text drawing the extents of `layout`, with a border.
void MeasureLabel(records::Image& drawing, const LabelLayout& layout);

} // namespace graphics
