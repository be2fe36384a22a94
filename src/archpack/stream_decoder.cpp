#include "archpack/stream_decoder.h"

#include "archpack/stream_codes.h"
#include "platform/error.h"

#include <optional>

namespace archpack {
namespace {

/// Where it is refilled decides how many bytes a stream is said to have consumed.
class BitWindow {
public:
    explicit BitWindow(platform::ByteView stream)
        : input_(stream), window_(input_.ReadBigEndian<std::uint32_t>())
    {}

    /// Leaves more than a word to read.
    void Refill()
    {
        if (unread_ <= WordBits) {
            window_ = window_ << WordBits | input_.ReadBigEndian<std::uint16_t>();
            unread_ += WordBits;
        }
    }

    std::uint32_t Read(int bits)
    {
        unread_ -= bits;
        return window_ >> unread_ & ((1u << bits) - 1);
    }

    /// Counts the word that the encoder wrote for the four unread ones of the end code.
    std::size_t Consumed() const
    {
        constexpr int UnreadOnes = 4;
        const std::size_t padding = unread_ <= WordBits + UnreadOnes ? 2 : 0;
        return std::min(input_.Position() + padding, input_.Size());
    }

private:
    platform::ByteReader input_;
    std::uint32_t window_;
    int unread_ = 2 * WordBits;
};

/// The two leading ones have been read.
std::uint32_t ReadDistance(BitWindow& bits)
{
    if (bits.Read(1) == 0) {
        bits.Refill();
        return FarDistance.first + bits.Read(FarDistance.valueBits);
    }
    const DistanceCode& code = bits.Read(1) ? NearDistance : MiddleDistance;
    return code.first + bits.Read(code.valueBits);
}

/// None at the end of the stream.
std::optional<std::uint32_t> ReadLength(BitWindow& bits)
{
    constexpr int OnesBeforeRefill = 7;
    bits.Refill();
    int ones = 0;
    while (bits.Read(1)) {
        if (++ones == EndOfStreamOnes)
            return std::nullopt;
        if (ones == OnesBeforeRefill)
            bits.Refill();
    }
    return (1u << ones) + 1 + bits.Read(ones);
}

/// Gives the number of bytes, which is less than a whole block only at the end of the stream.
std::size_t DecodeBlock(BitWindow& bits, platform::ByteSpan block)
{
    std::size_t size = 0;
    while (size < block.size()) {
        bits.Refill();
        if (bits.Read(1) == 0) {
            block[size++] = static_cast<std::uint8_t>(bits.Read(7));
        } else if (bits.Read(1) == 0) {
            block[size++] = static_cast<std::uint8_t>(0x80 + bits.Read(7));
        } else {
            const std::uint32_t distance = ReadDistance(bits);
            const std::optional<std::uint32_t> length = ReadLength(bits);
            if (!length)
                break;
            if (distance > size || *length > block.size() - size)
                throw platform::FormatError("The packed data is damaged.");
            // Byte by byte, since a match may overlap what it writes.
            for (const std::size_t end = size + *length; size < end; ++size)
                block[size] = block[size - distance];
        }
    }
    return size;
}

} // namespace

std::size_t DecodeStream(platform::ByteView stream, const BlockOutput& output)
{
    BitWindow bits(stream);
    platform::Bytes block(BlockSize);
    while (true) {
        const std::size_t size = DecodeBlock(bits, block);
        const bool last = size < BlockSize;
        if (!output(std::span(block).first(size), last) || last)
            return bits.Consumed();
    }
}

} // namespace archpack
