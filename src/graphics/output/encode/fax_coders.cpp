#include "graphics/output/encode/fax_coders.h"

#include <algorithm>
#include <utility>

namespace graphics {

namespace fax = imaging::fax;

// a0, a1, a2, b1 and b2 are the changing elements of T.6. `a` is the index of a1 and `b` that of
// b1; they are both even or both odd, which is the rule that a1 and b1 have the same colour.
void Group4Coder::CodeRow(std::span<const std::uint8_t> row, FaxBits& out)
{
    current_.Scan(row);
    const RunCodes& runs = RunCodes::Get();
    const std::int32_t* const coding = current_.Positions();
    const std::int32_t* const above = reference_.Positions();
    const std::int32_t width = width_;

    BitCursor bits = out.BeginRow(width);
    std::int32_t a0 = 0;
    std::size_t a = 0;
    std::size_t b = 0;
    for (;;) {
        const std::int32_t a1 = coding[a];
        const auto vertical = static_cast<unsigned>(a1 - above[b] + fax::VerticalReach);
        if (const std::int32_t b2 = above[b + 1]; b2 < a1) {
            bits.Put(fax::Pass);
            a0 = b2;
            b += 2;
            continue;
        }
        if (vertical < fax::Vertical.size()) {
            bits.Put(fax::Vertical[vertical]);
            a0 = a1;
            ++a;
            b = b > 0 && above[b - 1] > a0 ? b - 1 : b + 1;
        } else {
            const std::int32_t a2 = coding[a + 1];
            bits.Put(fax::Horizontal);
            runs.Put(bits, a & 1, a1 - a0);
            runs.Put(bits, ~a & 1, a2 - a1);
            a0 = a2;
            a += 2;
        }
        if (a0 >= width)
            break;
        while (above[b] <= a0)
            b += 2;
    }
    out.EndRow(bits);
    std::swap(reference_, current_);
}

// Every change, and the end of the row, lies right below the one above: a single 1 bit each.
void Group4Coder::RepeatRow(FaxBits& out) const
{
    constexpr std::size_t LongestCode = 32;
    BitCursor bits = out.BeginRow(width_);
    for (std::size_t left = reference_.Count() + 1; left > 0;) {
        const auto ones = static_cast<std::uint32_t>(std::min(left, LongestCode));
        bits.Put({~0u >> (LongestCode - ones), ones});
        left -= ones;
    }
    out.EndRow(bits);
}

void HuffmanCoder::CodeRow(std::span<const std::uint8_t> row, FaxBits& out)
{
    changes_.Scan(row);
    RepeatRow(out);
}

void HuffmanCoder::RepeatRow(FaxBits& out) const
{
    const RunCodes& runs = RunCodes::Get();
    BitCursor bits = out.BeginRow(width_);
    std::int32_t x = 0;
    for (std::size_t i = 0; i <= changes_.Count(); ++i) {
        const std::int32_t end = changes_.Positions()[i];
        runs.Put(bits, i & 1, end - x);
        x = end;
    }
    bits.AlignToByte();
    out.EndRow(bits);
}

} // namespace graphics
