// Stored PNG pictures, such as the previews and thumbnails of layered documents, as bitmap files
// in memory, for the code that draws bitmaps.
#pragma once

#include "platform/bytes.h"
#include "rzm/pictures/png_codec.h"

#include <functional>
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

/// Gives the block that a bitmap file of `length` bytes is written into, once its length is
/// known; a smaller block, or none, gives `TooSmall`.
using BitmapBlock = std::function<platform::ByteSpan(std::size_t length)>;

/// Decodes the PNG straight into the block that `allocate` gives, so that the bitmap file is
/// written once, into memory of the caller's choosing; `bitmap` stays empty.
[[nodiscard]] PngBitmap DecodePngToBitmapIn(platform::ByteView png, const BitmapBlock& allocate,
                                            std::optional<Rgb> background = {});

} // namespace rzm
