// Renders any bytes as vector code into a bitmap that has no guard rows.
#include "graphics/vector/band_renderer.h"
#include "platform/error.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    constexpr int side = 320;
    graphics::VectorScene scene{.code = {data, size}, .clip = {0, 0, side, side}};
    scene.pens.fromPenSet = true;
    scene.pens.maxWidth = graphics::MaxLineWidth;
    for (std::size_t number = 0; number < scene.pens.pens.size(); ++number)
        scene.pens.pens[number].shape = records::PenShape(number % 3);

    std::vector<std::uint8_t> bits(side * side / 8, 0xFF);
    try {
        graphics::DecodeForBands(scene, {}).Render({bits.data(), side / 8, side, side});
    } catch (const platform::FormatError&) {
    }
    return 0;
}
