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

BitCursor FaxBits::BeginRow(int width)
{
    // No pixel costs more than two bytes; the rest is for runs of length 0 and for the end code.
    constexpr std::size_t Spare = 32;
    const std::size_t needed = size_ + 2 * static_cast<std::size_t>(width) + Spare;
    if (buffer_.size() < needed)
        buffer_.resize(2 * needed);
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

void FaxBits::DropBytes()
{
    dropped_ += size_;
    size_ = 0;
}

} // namespace graphics
