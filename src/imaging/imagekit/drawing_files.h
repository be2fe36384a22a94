// The files that a record names, and what looking at them tells.
#pragma once

#include "imaging/imagekit/image_node.h"

namespace imagekit {

/// Resets the record and names its source. False when the name is refused, which changes nothing,
/// or when the file cannot be read.
bool SetSourceFile(ImageNode& image, const TextArgument& path, const Defaults& defaults);

/// Names a file that may not exist yet. False only when the name is refused.
bool SetResultFile(DrawingFile& file, const TextArgument& path);

/// Looks at the file for as long as its size is unknown.
std::uint32_t SizeOf(DrawingFile& file);

} // namespace imagekit
