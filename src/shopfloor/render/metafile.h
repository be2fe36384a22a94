#pragma once

#include "platform/bytes.h"

class QImage;

namespace shopfloor::render {

/// An enhanced metafile that holds the picture as one bitmap, at the picture's own resolution.
[[nodiscard]] platform::Bytes EncodeMetafile(const QImage& picture);

} // namespace shopfloor::render
