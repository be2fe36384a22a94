#include "imaging/vectorcode/code_writer.h"

#include <algorithm>
#include <bit>

namespace imaging {

void CodeWriter::Bits(std::uint32_t bits, int count)
{
    window_ = window_ << count | bits;
    pending_ += count;
    while (pending_ >= WordBits) {
        pending_ -= WordBits;
        bytes_.push_back(std::uint8_t(window_ >> (pending_ + 8)));
        bytes_.push_back(std::uint8_t(window_ >> pending_));
    }
}

void CodeWriter::Number(std::int64_t value)
{
    constexpr std::int64_t Largest = (1 << JuvMagnitudeBits) - 1;
    const auto magnitude = std::uint32_t(std::abs(std::clamp(value, -Largest, Largest)));
    const std::uint32_t sign = value < 0;
    const int length = std::bit_width(magnitude);
    if (length == 0) {
        Bits(0, 1);
    } else if (length == 1) {
        Bits(0b100 | sign, 3);
    } else {
        // "11", a zero for each bit beyond the second, then the magnitude with its leading one.
        Bits(0b11u << (length - 2), length);
        Bits(magnitude << 1 | sign, length + 1);
    }
}

void CodeWriter::Command(JuvCommand command, std::int64_t operand)
{
    Bits(0b100, 3); // a move by (0, 0)
    Bits(std::uint32_t(command), JuvCommandBits);
    Number(operand);
}

void CodeWriter::Words(std::span<const std::uint32_t> words)
{
    for (const std::uint32_t word : words)
        Bits(std::rotl(word, WordBits), 2 * WordBits);
}

void CodeWriter::Raw(std::span<const std::uint8_t> bytes)
{
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
}

std::vector<std::uint8_t> CodeWriter::Finish()
{
    Pad();
    Pad();
    return std::move(bytes_);
}

} // namespace imaging
