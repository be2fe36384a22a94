// Reads the numbers and raw fields that both vector-code formats are made of.
#pragma once

#include "imaging/bit_reader.h"
#include "imaging/vectorcode/code_writer.h"
#include "imaging/vectorcode/decoder.h"

namespace imaging {

class CodeReader {
public:
    explicit CodeReader(ByteView code) : bits_(code) {}

    std::uint32_t Bits(int count) { return bits_.Read(count); }

    [[gnu::always_inline]] std::int32_t Number()
    {
        const std::uint64_t window = bits_.Peek();
        if (window >> 63 == 0) {
            bits_.Skip(1);
            return 0;
        }
        if (window >> 62 == 0b10) {
            bits_.Skip(3);
            return (window >> 61 & 1) != 0 ? -1 : 1;
        }
        // "11", a zero for each bit of the magnitude beyond its second, the magnitude, the sign.
        const int length = std::countl_zero(window << 2) + 2;
        if (length > JuvMagnitudeBits) [[unlikely]] {
            bits_.Skip(JuvMagnitudeBits + 1);
            broken_ = true;
            return 0;
        }
        bits_.Skip(2 * length + 1);
        const auto field = std::int32_t(window << length >> (63 - length));
        return (field & 1) != 0 ? -(field >> 1) : field >> 1;
    }

    /// Two 16-bit fields, the low half first.
    std::uint32_t Word() { return std::rotl(bits_.Read(32), 16); }

    /// The bytes behind the padding that follows the last bit read.
    ByteView RawBytes() const
    {
        const std::size_t start = (bits_.Position() / 16 + 1) * 2;
        return bits_.Data().subspan(std::min(start, bits_.Data().size()));
    }

    /// The byte of the next bit.
    const std::uint8_t* Reached() const
    {
        return bits_.Data().data() + std::min(bits_.Position() / 8, bits_.Data().size());
    }

    /// Whether everything read so far was really there, and well formed.
    bool Good() const { return !broken_ && !bits_.Overrun(); }
    DecodeEnd Failure() const
    {
        return bits_.Overrun() ? DecodeEnd::OutOfData : DecodeEnd::Damaged;
    }

private:
    BitReader bits_;
    bool broken_ = false;
};

inline JuvPattern TilePattern(std::span<const std::uint32_t, 32> rows)
{
    JuvPattern words;
    for (std::size_t i = 0; i < words.size(); ++i)
        words[i] = rows[i / 2 % rows.size()];
    return words;
}

} // namespace imaging
