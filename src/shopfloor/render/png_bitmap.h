// Stored PNG pictures, such as the previews of layered documents, as bitmap files in memory, so
// that the bitmap code of the program can draw and scale them.
#pragma once

#include "platform/bytes.h"
#include "rzm/pictures/bitmap_scaler.h"
#include "rzm/pictures/png_bitmap.h"

#include <optional>

namespace shopfloor::render {

using rzm::IsBitmapFileHeader;

using rzm::DecodePngToBitmap;
using rzm::PngBitmap;

/// The bitmap file of a PNG; with `targetSize`, scaled to that width and height. Nothing when the
/// PNG cannot be read.
[[nodiscard]] std::optional<platform::Bytes>
LoadPngAsBitmap(platform::ByteView png, std::optional<rzm::Rgb> background = {},
                std::optional<int> targetSize = {});

} // namespace shopfloor::render
