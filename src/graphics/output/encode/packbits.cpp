#include "graphics/output/encode/packbits.h"

#include <algorithm>

namespace graphics {
namespace {

using Bytes = std::span<const std::uint8_t>;

// No packet spans two segments, so none can overflow its count byte.
constexpr std::size_t SegmentBytes = 127;

// Length of the run of equal bytes at `at`; 0 at the end of the segment.
std::size_t RunAt(Bytes segment, std::size_t at)
{
    std::size_t end = at;
    while (end < segment.size() && segment[end] == segment[at])
        ++end;
    return end - at;
}

void PutLiteral(Bytes literal, std::vector<std::uint8_t>& out)
{
    if (literal.empty())
        return;
    out.push_back(static_cast<std::uint8_t>(literal.size() - 1));
    out.insert(out.end(), literal.begin(), literal.end());
}

void PackSegment(Bytes segment, std::vector<std::uint8_t>& out)
{
    std::size_t literalStart = 0;
    std::size_t at = 0;
    const auto endLiteral = [&] {
        PutLiteral(segment.subspan(literalStart, at - literalStart), out);
        literalStart = at;
    };
    while (at < segment.size()) {
        const std::size_t run = RunAt(segment, at);
        if (run > 1) {
            endLiteral();
            out.push_back(static_cast<std::uint8_t>(1 - run));
            out.push_back(segment[at]);
            literalStart = at += run;
            continue;
        }
        // A pair between two single bytes is cheaper inside the literal than as a packet.
        const std::size_t next = RunAt(segment, ++at);
        if (next == 1 || (next == 2 && RunAt(segment, at + next) == 1))
            at += next;
        else
            endLiteral();
    }
    endLiteral();
}

} // namespace

void PackBitsRow(Bytes row, std::vector<std::uint8_t>& out)
{
    for (std::size_t at = 0; at < row.size(); at += SegmentBytes)
        PackSegment(row.subspan(at, std::min(SegmentBytes, row.size() - at)), out);
}

} // namespace graphics
