// Stored PNG pictures, such as the previews and thumbnails of layered documents, as bitmap files
// in memory, for the code that draws bitmaps.
#pragma once

#include "platform/bytes.h"
#include "rzm/pictures/png_codec.h"

#include <optional>

namespace rzm {

/// What `DecodePngToBitmap` makes: the bitmap file, or a length of `NotPng` or `TooSmall`.
struct PngBitmap {
    static constexpr int NotPng = -1; ///< Not a PNG, or the reader failed.
    static constexpr int TooSmall = -2;

    platform::Bytes bitmap;
    int length = 0;
};

/// Decodes the PNG into a bitmap file. With `callerBlock`, the bitmap is written there when it
/// fits, and `bitmap` stays empty. Transparency is laid over `background` when one is given.
[[nodiscard]] PngBitmap DecodePngToBitmap(platform::ByteView png,
                                          std::optional<Rgb> background = {},
                                          platform::ByteSpan callerBlock = {});

} // namespace rzm
