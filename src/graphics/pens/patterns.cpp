#include "graphics/pens/patterns.h"

#include <bit>

namespace graphics {

using records::FillPattern;

Mask MaskOf(const FillPattern& pattern)
{
    const auto rows = std::bit_cast<std::array<std::uint32_t, FillPattern::Side>>(pattern.Cell);
    Mask mask;
    for (std::size_t i = 0; i < mask.words.size(); ++i)
        mask.words[i] = ~rows[i / 2 % rows.size()];
    return mask;
}

int BlockPatternOf(Colour colour)
{
    const int grey = GreyHundredths(colour);
    if (grey > 250'00)
        return EmptyPattern;
    return grey < 2'00 ? SolidPattern : FirstBlockPattern + grey / 16'00;
}

Mask MaskOfDownload(const std::array<std::uint32_t, 128>& words, PatternTurn turn)
{
    const Mask source = Mask{words}.Inverted();
    if (!turn.flipped && !turn.rotated)
        return source;

    constexpr int last = Mask::Size - 1;
    Mask mask;
    for (int y = 0; y <= last; ++y) {
        for (int x = 0; x <= last; ++x) {
            const bool ink = source.HasInk(x, y);
            if (!turn.rotated)
                mask.SetInk(x ^ 7, last - y, ink); // mirrored byte by byte
            else if (turn.flipped)
                mask.SetInk(last - y, x, ink);
            else
                mask.SetInk(y, last - x, ink);
        }
    }
    return mask;
}

} // namespace graphics
