// Stored pictures arrive in documents from outside: decoding a PNG either fails or gives a
// bitmap file that the scaler reads, and scaling never reads past what it is given.
#include "rzm/pictures/bitmap_scaler.h"
#include "rzm/pictures/png_codec.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const platform::ByteView bytes(data, size);
    const rzm::DecodedPng decoded = rzm::DecodePng(bytes);
    if (!decoded.error) {
        if (!rzm::IsBitmapFileHeader(decoded.fileImage))
            std::abort();
        if (const auto scaled = rzm::ScaleBitmapFile(decoded.fileImage, 7, 5))
            if (!rzm::IsBitmapFileHeader(*scaled))
                std::abort();
    }
    // The bytes themselves as a bitmap file.
    (void)rzm::ScaleBitmapFile(bytes, 3, 9);
    return 0;
}
