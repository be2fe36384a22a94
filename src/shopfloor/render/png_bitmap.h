// Stored PNG pictures, such as the previews of layered documents, as bitmap files in memory, so
// that the bitmap code of the program can draw and scale them.
#pragma once

#include "platform/bytes.h"
#include "rzm/pictures/bitmap_scaler.h"
#include "rzm/pictures/png_codec.h"

#include <optional>

namespace shopfloor::render {

using rzm::IsBitmapFileHeader;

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
                                          std::optional<rzm::Rgb> background = {},
                                          platform::ByteSpan callerBlock = {});

/// The bitmap file of a PNG; with `targetSize`, scaled to that width and height. Nothing when the
/// PNG cannot be read.
[[nodiscard]] std::optional<platform::Bytes>
LoadPngAsBitmap(platform::ByteView png, std::optional<rzm::Rgb> background = {},
                std::optional<int> targetSize = {});

} // namespace shopfloor::render
