// Reads a bit stream through a 64-bit window. It never touches a byte outside its data: what lies
// beyond reads as zero, and `Overrun` tells that such bits were consumed.
#pragma once

#include "platform/bytes.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

namespace imaging {

using platform::ByteView;

/// Which end of a byte holds its first bit.
enum class BitOrder : std::uint8_t { HighFirst, LowFirst };

/// Reverses the bits within each byte.
constexpr std::uint64_t ReverseBitsOfBytes(std::uint64_t bits)
{
    bits = (bits & 0x5555555555555555) << 1 | (bits >> 1 & 0x5555555555555555);
    bits = (bits & 0x3333333333333333) << 2 | (bits >> 2 & 0x3333333333333333);
    return (bits & 0x0F0F0F0F0F0F0F0F) << 4 | (bits >> 4 & 0x0F0F0F0F0F0F0F0F);
}

class BitReader {
public:
    /// How many bits of `Peek` come from the stream, at least.
    static constexpr int WindowBits = 57;

    BitReader() = default;
    explicit BitReader(ByteView data, BitOrder order = BitOrder::HighFirst)
        : data_(data), order_(order)
    {}

    /// The coming bits, the next one highest.
    [[gnu::always_inline]] std::uint64_t Peek() const
    {
        static_assert(std::endian::native == std::endian::little);
        const std::size_t byte = position_ / 8;
        std::uint64_t window = 0;
        if (byte + sizeof window <= data_.size()) [[likely]]
            std::memcpy(&window, data_.data() + byte, sizeof window);
        else
            window = LoadTail(data_, byte);
        if (order_ == BitOrder::LowFirst)
            window = ReverseBitsOfBytes(window);
        return __builtin_bswap64(window) << position_ % 8;
    }

    /// Consumes 1 to 32 bits.
    std::uint32_t Read(int count)
    {
        const auto bits = std::uint32_t(Peek() >> (64 - count));
        position_ += count;
        return bits;
    }

    void Skip(std::size_t count) { position_ += count; }
    void AlignToByte() { position_ = (position_ + 7) / 8 * 8; }
    std::size_t Position() const { return position_; }
    void Seek(std::size_t position) { position_ = position; }
    bool Overrun() const { return position_ > data_.size() * 8; }
    ByteView Data() const { return data_; }

private:
    [[gnu::noinline]] static std::uint64_t LoadTail(ByteView data, std::size_t byte)
    {
        std::uint64_t window = 0;
        for (int shift = 0; byte < data.size(); ++byte, shift += 8)
            window |= std::uint64_t{data[byte]} << shift;
        return window;
    }

    ByteView data_;
    std::size_t position_ = 0;
    BitOrder order_ = BitOrder::HighFirst;
};

} // namespace imaging
