#include "imaging/rasterdecode/runs.h"

#include <algorithm>

namespace imaging {

void BitsToRuns(ByteView bits, int width, std::vector<std::int32_t>& runs, BitOrder order)
{
    runs.clear();
    const int end = int(std::min(std::size_t(std::max(width, 0)), bits.size() * 8));
    BitReader reader(bits, order);
    std::uint64_t previous = 0;
    for (int x = 0; x < end; x += 64, reader.Skip(64)) {
        const std::uint64_t pixels = reader.Peek(); // all 64 count, as it starts on a byte
        std::uint64_t changes = pixels ^ (pixels >> 1 | previous << 63);
        previous = pixels;
        while (changes != 0) {
            const int bit = std::countl_zero(changes);
            if (x + bit >= end)
                break;
            runs.push_back(x + bit);
            changes ^= std::uint64_t{1} << (63 - bit);
        }
    }
    if (runs.size() % 2 != 0)
        runs.push_back(end);
}

void InvertRuns(Runs runs, int width, std::vector<std::int32_t>& inverted)
{
    inverted.clear();
    if (!runs.empty() && runs.front() == 0)
        runs = runs.subspan(1);
    else
        inverted.push_back(0);
    inverted.insert(inverted.end(), runs.begin(), runs.end());
    if (inverted.back() == width)
        inverted.pop_back();
    else
        inverted.push_back(width);
}

} // namespace imaging
