// Renders vector code with the pens of any pen-set bytes: widths, shapes, patterns and
// transparencies as a hostile pen-set file may hold them. The first two bytes, little-endian, say
// how many of the rest are the pen set; a short set is padded with zeros, and what follows is code.
#include "graphics/pens/pen_table.h"
#include "graphics/vector/band_renderer.h"
#include "platform/error.h"
#include "records/codec.h"

#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    const std::span<const std::uint8_t> input(data + 2, size - 2);
    const std::size_t setSize = std::min<std::size_t>(data[0] | data[1] << 8, input.size());
    const auto set = records::DecodePadded<records::PenSetRecord>(input.first(setSize));

    constexpr int side = 256;
    graphics::VectorScene scene{.code = input.subspan(setSize), .clip = {0, 0, side, side}};
    scene.pens = graphics::PenTable(set);
    std::vector<std::uint8_t> bits(side * side / 8, 0xFF);
    try {
        graphics::DecodeForBands(scene, {}).Render({bits.data(), side / 8, side, side});
    } catch (const platform::FormatError&) {
    }
    return 0;
}
