#include "graphics/output/encode/fax_bits.h"

namespace graphics {

namespace fax = imaging::fax;

const RunCodes& RunCodes::Get()
{
    static const RunCodes codes;
    return codes;
}

RunCodes::RunCodes()
{
    for (const bool black : {false, true}) {
        const fax::RunCodes& table = black ? fax::Black : fax::White;
        for (int run = 0; run < LongestMakeUp; ++run) {
            const int steps = run / fax::MakeUpStep;
            const CodeWord head = steps > 0 ? CodeWord(table.makeUp[steps - 1]) : CodeWord();
            const CodeWord tail = table.terminating[run % fax::MakeUpStep];
            codes_[black][run] = {head.bits << tail.length | tail.bits, head.length + tail.length};
        }
    }
}

void FaxBits::Reserve(std::size_t more)
{
    constexpr std::size_t Stored = sizeof(std::uint64_t);
    const std::size_t needed = size_ + more + Stored;
    if (buffer_.size() < needed)
        buffer_.resize(2 * needed);
}

std::uint8_t FaxBits::PendingByte() const
{
    const std::uint32_t pending = cursor_.pending;
    return pending == 0 ? 0 : static_cast<std::uint8_t>(cursor_.bits << (8 - pending));
}

BitCursor FaxBits::BeginRow(int width)
{
    // No pixel costs more than two bytes; the rest is for runs of length 0 and for the end code.
    constexpr std::size_t Spare = 32;
    Reserve(2 * static_cast<std::size_t>(width) + Spare);
    cursor_.next = buffer_.data() + size_;
    return cursor_;
}

void FaxBits::EndRow(const BitCursor& cursor)
{
    cursor_ = cursor;
    size_ = static_cast<std::size_t>(cursor.next - buffer_.data());
}

void FaxBits::PutEndCode(EndPadding padding)
{
    BitCursor bits = BeginRow(0);
    bits.Put(fax::EndOfLine);
    bits.Put(fax::EndOfLine);
    bits.AlignToByte();
    if ((dropped_ + static_cast<std::size_t>(bits.next - buffer_.data())) % 2 != 0)
        bits.Put({0, 8});
    if (padding == EndPadding::Long)
        bits.Put({0, 16});
    EndRow(bits);
}

// The pending bits of either stream live in its cursor, not in its buffer.
void FaxBits::Append(const FaxBits& other)
{
    const std::span<const std::uint8_t> whole = other.Bytes();
    const std::uint32_t tail = other.cursor_.pending;
    Reserve(whole.size() + 1);
    std::uint8_t* const to = buffer_.data() + size_;
    const std::uint32_t shift = cursor_.pending;
    if (shift == 0) {
        std::memcpy(to, whole.data(), whole.size());
        to[whole.size()] = other.PendingByte();
    } else {
        std::uint8_t carry = PendingByte();
        for (std::size_t i = 0; i < whole.size(); ++i) {
            to[i] = carry | static_cast<std::uint8_t>(whole[i] >> shift);
            carry = static_cast<std::uint8_t>(whole[i] << (8 - shift));
        }
        const std::uint8_t last = other.PendingByte();
        to[whole.size()] = carry | static_cast<std::uint8_t>(last >> shift);
        to[whole.size() + 1] = static_cast<std::uint8_t>(last << (8 - shift));
    }
    const std::uint64_t bits = shift + 8 * std::uint64_t{whole.size()} + tail;
    size_ += static_cast<std::size_t>(bits / 8);
    const auto pending = static_cast<std::uint32_t>(bits % 8);
    cursor_.pending = pending;
    cursor_.bits = pending == 0 ? 0 : buffer_[size_] >> (8 - pending);
    cursor_.next = buffer_.data() + size_;
}

void FaxBits::DropBytes()
{
    dropped_ += size_;
    size_ = 0;
}

} // namespace graphics
