// PNG images of the pictures of layered documents, and bitmaps from stored PNG images.
#pragma once

#include "rzm/pictures/dib.h"

#include <optional>

namespace rzm {

struct PngEncoding {
    /// A frame of this width is drawn around the picture first (see FramedCopy); 0 for none.
    int frameWidth = 0;
    /// A palette index that is made fully transparent.
    std::optional<int> transparentIndex;
};

/// A palette PNG of the picture's depth for up to 8 bits, else an RGB PNG. Nothing when libpng
/// fails.
[[nodiscard]] std::optional<platform::Bytes> EncodePng(const Dib& picture,
                                                       const PngEncoding& encoding = {});

struct Rgb {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
};

enum class PngDecodeError { NotPng, Damaged };

/// A decoded PNG: its bitmap file image, or why there is none.
struct DecodedPng {
    platform::Bytes fileImage;
    std::optional<PngDecodeError> error;
};

/// Decodes a PNG into a bitmap file image: grey and palette images get palettes (greys spread
/// from black to white), colour images blue-green-red pixels, 16-bit samples become 8-bit.
/// Transparency is laid over `background` when one is given, else over the file's own
/// background colour, and otherwise the alpha channel is dropped.
[[nodiscard]] DecodedPng DecodePng(platform::ByteView png, std::optional<Rgb> background = {});

/// The same, as a bitmap to draw with; nothing when the PNG cannot be read.
[[nodiscard]] std::optional<Dib> DecodePngPicture(platform::ByteView png,
                                                  std::optional<Rgb> background = {});

/// True when the bytes begin with the PNG signature.
[[nodiscard]] bool IsPng(platform::ByteView bytes);

} // namespace rzm
