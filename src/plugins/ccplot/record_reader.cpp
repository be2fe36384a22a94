#include "plugins/ccplot/record_reader.h"

namespace plugins::calcomp {
namespace {

struct Digits {
    int x;
    int y;
};

Digits DigitsOf(int opcode)
{
    // One entry for each four opcodes from 16. Those with no y digits are moves along one axis,
    // which is y for the first and the last of the four.
    constexpr Digits Groups[] = {{3, 3}, {2, 2}, {1, 1}, {3, 0}, {2, 0}, {1, 0},
                                 {2, 3}, {1, 3}, {3, 2}, {3, 1}, {1, 2}, {2, 1}};
    const Digits digits = Groups[opcode / 4 - 4];
    const bool alongY = digits.y == 0 && (opcode % 4 == 0 || opcode % 4 == 3);
    return alongY ? Digits{0, digits.x} : digits;
}

} // namespace

RecordReader::RecordReader(platform::ByteView data, Framing framing, ConverterProgress progress)
    : data_(data), framing_(framing), progress_(progress, data.size())
{}

bool RecordReader::FindStart()
{
    std::string opening(framing_.doubleSync ? 2 : 1, static_cast<char>(framing_.sync));
    opening += static_cast<char>(Bias);
    const auto found = platform::AsText(data_).find(opening);
    if (found == std::string_view::npos)
        return false;
    position_ = found + opening.size();
    return true;
}

void RecordReader::Resynchronise()
{
    while (Byte() != framing_.endOfRecord) {
    }
    SkipPastSync();
}

std::uint8_t RecordReader::Byte()
{
    if (position_ == data_.size())
        throw EndOfInput();
    return data_[position_++];
}

/// Also passes the count byte.
void RecordReader::SkipPastSync()
{
    for (int seen = 0; seen < (framing_.doubleSync ? 2 : 1);)
        seen = Byte() == framing_.sync ? seen + 1 : 0;
    Byte();
}

int RecordReader::Value()
{
    if (unread_)
        return *std::exchange(unread_, std::nullopt);
    progress_.Reach(position_);
    for (;; SkipPastSync()) {
        const std::uint8_t byte = Byte();
        const bool isChecksum = framing_.lookAhead && position_ < data_.size() &&
                                data_[position_] == framing_.endOfRecord;
        if (byte != framing_.endOfRecord && !isChecksum)
            return static_cast<std::uint8_t>(byte - Bias);
    }
}

void RecordReader::Skip(int values)
{
    while (values-- > 0)
        Value();
}

int RecordReader::Number(int digits)
{
    int number = 0;
    while (digits-- > 0)
        number = number * radix_ + Value();
    return number;
}

int RecordReader::ValueUpTo(int limit)
{
    for (;;) {
        if (const int value = Value(); value <= limit)
            return value;
    }
}

Point RecordReader::ReadDelta(int opcode, bool skipNonDigits)
{
    const auto read = [&](int digits, bool negative) {
        int number = 0;
        while (digits-- > 0)
            number = number * radix_ + (skipNonDigits ? ValueUpTo(radix_) : Value());
        return static_cast<double>(negative ? -number : number);
    };
    const Digits digits = DigitsOf(opcode);
    return {read(digits.x, opcode & 1), read(digits.y, opcode & 2)};
}

std::optional<Point> RecordReader::Pair()
{
    // An opcode is no digit: a small radix must not hide the higher ones.
    const int opcode = ValueUpTo(std::max(radix_, 63));
    if (IsDeltaOpcode(opcode))
        return ReadDelta(opcode, true);
    unread_ = opcode;
    return std::nullopt;
}

Point RecordReader::UncheckedPair()
{
    const auto pair = Pair();
    unread_.reset();
    return pair.value_or(Point{});
}

} // namespace plugins::calcomp
