#include "graphics/pens/screens.h"

#include <algorithm>
#include <array>

namespace graphics {

namespace {

constexpr int Levels = 256;

Mask MakeScreenMask(int darkness, bool oldDither)
{
    constexpr int period = 16;
    Mask mask;
    for (int y = 0; y < period; ++y) {
        // A matrix row fills a word from its highest bit down, and so begins in the word's last
        // byte.
        std::uint32_t word = 0;
        for (int column = 0; column < period; ++column) {
            const bool white = oldDither ? DitherMatrix[y % 8][column % 8] > darkness / 4
                                         : HalftoneMatrix[y][column] > darkness;
            word = word << 1 | (white ? 1 : 0);
        }
        for (int row = y; row < Mask::Size; row += period)
            mask.words[2 * row] = mask.words[2 * row + 1] = word << period | word;
    }
    return mask;
}

} // namespace

// Pens change often, so every level of both screens is made once.
Mask ScreenMask(int darkness, bool oldDither)
{
    struct Screens {
        Screens()
        {
            for (int level = 0; level < Levels; ++level) {
                masks[0][level] = MakeScreenMask(level, false);
                masks[1][level] = MakeScreenMask(level, true);
            }
        }
        std::array<std::array<Mask, Levels>, 2> masks;
    };
    static const Screens screens;
    return screens.masks[oldDither][static_cast<std::size_t>(std::clamp(darkness, 0, Levels - 1))];
}

} // namespace graphics
