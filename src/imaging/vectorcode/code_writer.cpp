#include "imaging/vectorcode/code_writer.h"

#include <algorithm>
#include <bit>
#include <stdexcept>

namespace imaging {

CodeWriter::CodeWriter(std::size_t headSize, CodeSink* sink)
    : bytes_(headSize),
      headSize_(headSize),
      sink_(sink),
      spillAt_(sink ? BlockSize : std::numeric_limits<std::size_t>::max())
{
    if (sink)
        bytes_.reserve(BlockSize + sizeof(window_));
}

void CodeWriter::PutWords()
{
    while (pending_ >= WordBits) {
        pending_ -= WordBits;
        bytes_.push_back(std::uint8_t(window_ >> (pending_ + 8)));
        bytes_.push_back(std::uint8_t(window_ >> pending_));
    }
    if (bytes_.size() >= spillAt_)
        Spill();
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
    if (sink_ && bytes.size() >= BlockSize) {
        Spill();
        sink_->Write(bytes);
        return;
    }
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    if (bytes_.size() >= spillAt_)
        Spill();
}

std::vector<std::uint8_t> CodeWriter::Finish(std::span<const std::uint8_t> head)
{
    if (head.size() > headSize_)
        throw std::logic_error("the head of vector code is longer than the room left for it");
    Pad();
    Pad();
    if (!sink_) {
        std::ranges::copy(head, bytes_.begin());
        return std::move(bytes_);
    }
    Spill();
    sink_->WriteAt(0, head);
    return {};
}

void CodeWriter::Spill()
{
    sink_->Write(bytes_);
    bytes_.clear();
}

} // namespace imaging
