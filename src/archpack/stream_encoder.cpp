#include "archpack/stream_encoder.h"

#include <bit>
#include <stdexcept>
#include <utility>

namespace archpack {
namespace {

constexpr std::size_t BytePairs = 0x10000;
constexpr std::size_t OutputBufferSize = 32'000;
constexpr std::uint32_t MinLength = 2;
constexpr std::uint32_t MaxLength = 1023;
constexpr std::uint32_t MaxDistance = 8511;

} // namespace

StreamEncoder::StreamEncoder(std::uint32_t level, Output output)
    : level_(std::max(level, 1u)), output_(std::move(output)), earlier_(BlockSize)
{}

void StreamEncoder::CompressBlock(platform::ByteView block)
{
    if (block.size() > BlockSize)
        throw std::length_error("The block is too large for the coder.");
    latest_.assign(BytePairs, 0);
    for (std::uint32_t position = 0; position < block.size();) {
        if (const Match match = FindMatch(block, position); match.length != 0) {
            EmitMatch(match);
            position += match.length;
        } else {
            EmitLiteral(block[position++]);
        }
        if (buffer_.size() >= OutputBufferSize)
            WriteOutputBuffer();
    }
}

void StreamEncoder::FinishStream()
{
    // The end code is 24 ones, of which a reader takes 20. The whole accumulator follows.
    Put(0xFF, 8);
    Put(0xFFFF, 16);
    PutWord();
    PutWord();
    WriteOutputBuffer();
}

StreamEncoder::Match StreamEncoder::FindMatch(platform::ByteView block, std::uint32_t position)
{
    const auto left = static_cast<std::uint32_t>(block.size()) - position;
    if (left <= MinLength)
        return {};

    const std::size_t pair = block[position] | block[position + 1] << 8;
    std::uint32_t candidate = std::exchange(latest_[pair], static_cast<std::uint16_t>(position));
    earlier_[position] = static_cast<std::uint16_t>(candidate);

    const std::uint32_t limit = std::min(left, MaxLength);
    Match best;
    for (std::uint32_t tried = 0;
         candidate != 0 && position - candidate <= MaxDistance && tried < level_; ++tried) {
        std::uint32_t length = MinLength;
        while (length < limit && block[candidate + length] == block[position + length])
            ++length;
        // A match that takes in the block's last byte is dropped, not shortened.
        if (length > best.length && length < left)
            best = {position - candidate, length};
        candidate = earlier_[candidate];
    }
    return best;
}

void StreamEncoder::EmitLiteral(std::uint8_t byte)
{
    if (byte < 0x80)
        Put(byte, 8);
    else
        Put(byte + 0x80u, 9);
}

void StreamEncoder::EmitMatch(Match match)
{
    const DistanceCode& code = match.distance >= FarDistance.first      ? FarDistance
                               : match.distance >= MiddleDistance.first ? MiddleDistance
                                                                        : NearDistance;
    Put(code.prefix << code.valueBits | (match.distance - code.first),
        code.prefixBits + code.valueBits);

    const int ones = static_cast<int>(std::bit_width(match.length - 1)) - 1;
    const std::uint32_t base = 1u << ones;
    if (ones > 0)
        Put(base - 1, ones);
    Put(match.length - 1 - base, 1 + ones);
}

void StreamEncoder::Put(std::uint32_t value, int bits)
{
    freeBits_ -= bits;
    accumulator_ |= value << freeBits_;
    if (freeBits_ <= WordBits)
        PutWord();
}

void StreamEncoder::PutWord()
{
    buffer_.push_back(static_cast<std::uint8_t>(accumulator_ >> 24));
    buffer_.push_back(static_cast<std::uint8_t>(accumulator_ >> 16));
    accumulator_ <<= WordBits;
    freeBits_ += WordBits;
}

void StreamEncoder::WriteOutputBuffer()
{
    output_(buffer_);
    written_ += buffer_.size();
    buffer_.clear();
}

} // namespace archpack
