#include "graphics/drawing/blocks/dither.h"

#include "graphics/pens/screens.h"

namespace graphics {
namespace {

constexpr int MidGrey = 128;

constexpr std::int8_t Noise[] = {0, -1, 2,  -1, 1,  -2, 0,  -1, 2,  3, -1, 3,  0, 1, -2,
                                 0, -3, -1, 1,  0,  2,  -3, 0,  -4, 2, -2, 0,  1, 2, -3,
                                 0, 2,  3,  -2, 1,  2,  -1, -2, 1,  3, -1, -3, 2, 3, 0,
                                 1, 4,  2,  -1, -2, 1,  3,  -2, 2,  0, 1,  -2};

int Sixteenths(int error, int weight)
{
    return (error * weight) >> 4;
}

} // namespace

bool ScreenHasInk(std::uint8_t grey, int x, int y)
{
    constexpr int LastCell = std::size(HalftoneMatrix) - 1;
    return grey != WhiteGrey && grey <= HalftoneMatrix[y & LastCell][x & LastCell];
}

void ErrorDiffuser::Diffuse(std::span<std::uint8_t> row)
{
    for (std::size_t x = 0; x < row.size(); ++x) {
        // These cannot make up for an error, so it would only pile up across them.
        if (row[x] == BlackGrey || row[x] == WhiteGrey)
            continue;

        const std::size_t at = x + 1;
        int value = row[x] + current_[at];
        if (x > 0)
            value += Noise[noisePosition_++ % std::size(Noise)];
        row[x] = value >= MidGrey ? WhiteGrey : BlackGrey;

        const int error = value - row[x];
        const int right = Sixteenths(error, 7);
        const int below = Sixteenths(error, 5);
        const int belowLeft = x > 0 ? Sixteenths(error, 3) : 0;
        current_[at + 1] += right;
        next_[at - 1] += belowLeft;
        next_[at] += below;
        next_[at + 1] += x > 0 ? error - right - below - belowLeft : Sixteenths(error, 4);
    }
    current_.swap(next_);
    next_.assign(next_.size(), 0);
}

} // namespace graphics
