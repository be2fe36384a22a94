// The format of a packed stream: LZ77 tokens in fixed prefix codes, most significant bit first.
//
//     0 b7                    a literal below 128
//     10 b7                   a literal from 128
//     1111 d6 | 1110 d8 | 110 d13
//                             a match that starts 1, 65 or 321 bytes back, plus d; then its length:
//     n ones, 0, vn           2^n + 1 + v, for n from 0 to 9
//     ten ones                in place of a length: the end of the stream
//
// The input is coded in blocks, and no match reaches into an earlier block.
#pragma once

#include <cstddef>
#include <cstdint>

namespace archpack {

inline constexpr std::size_t BlockSize = 63'984;

struct DistanceCode {
    std::uint32_t prefix;
    int prefixBits;
    int valueBits;
    std::uint32_t first;
};

inline constexpr DistanceCode NearDistance{0b1111, 4, 6, 1};
inline constexpr DistanceCode MiddleDistance{0b1110, 4, 8, 65};
inline constexpr DistanceCode FarDistance{0b110, 3, 13, 321};

inline constexpr int EndOfStreamOnes = 10;

/// Streams are written and read in words of this many bits, high byte first.
inline constexpr int WordBits = 16;

} // namespace archpack
