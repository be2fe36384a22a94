// Scaling a bitmap file image to another size, for callers that show stored pictures.
#pragma once

#include "platform/bytes.h"

#include <optional>

namespace rzm {

/// True when the bytes begin with "BM".
[[nodiscard]] bool IsBitmapFileHeader(platform::ByteView bytes);

/// The bitmap file image resampled to `width` by `height` pixels, with the same depth and
/// palette; nothing when it is not an uncompressed bitmap of 1 to 32 bits a pixel.
[[nodiscard]] std::optional<platform::Bytes> ScaleBitmapFile(platform::ByteView fileImage,
                                                             int width, int height);

} // namespace rzm
