#include "graphics/pens/screens.h"

#include <algorithm>

namespace graphics {

Mask ScreenMask(int darkness, bool oldDither)
{
    constexpr int period = 16;
    darkness = std::clamp(darkness, 0, 255);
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

} // namespace graphics
