// Unpacks any bytes as a band file into a band that has no guard rows.
#include "graphics/rolls/band_file.h"
#include "platform/error.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    constexpr int Rows = 8;
    constexpr int RowBytes = 16;
    platform::ByteWriter file;
    file.I32(Rows).I32(RowBytes).U32(static_cast<std::uint32_t>(size / 4)).Put({data, size});
    platform::Bytes bits(Rows * RowBytes);
    for (const auto unit : {graphics::BandUnit::Byte, graphics::BandUnit::Word}) {
        try {
            graphics::UnpackBand(file.View(), {RowBytes * 8, Rows, RowBytes, bits.data()}, unit);
        } catch (const platform::FormatError&) {
        }
    }
    return 0;
}
