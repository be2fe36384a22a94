#pragma once

#include "platform/bytes.h"
#include "plugins/converter/geometry.h"
#include "plugins/converter/progress_meter.h"

#include <optional>

namespace plugins::calcomp {

/// A record is the sync character, a count byte, the body and the end-of-record character.
struct Framing {
    std::uint8_t endOfRecord = 0;
    std::uint8_t sync = 0;
    bool doubleSync = false;
    bool lookAhead = false; ///< the last byte of each body is a checksum, and is dropped
};

/// Thrown by every read that finds no more input.
struct EndOfInput {};

/// Reads the values in the bodies of a plot's records, as if they were one.
class RecordReader {
public:
    static constexpr int Bias = ' ';

    RecordReader(platform::ByteView data, Framing framing, ConverterProgress progress);

    /// Finds the first record; false when there is none.
    [[nodiscard]] bool FindStart();
    /// Passes over the rest of the record.
    void Resynchronise();

    void SetRadix(int radix) { radix_ = radix; }

    int Value();
    void Skip(int values);
    int Number(int digits);

    static bool IsDeltaOpcode(int value) { return value >= 16 && value <= 63; }
    /// The operands of a delta move.
    Point Delta(int opcode) { return ReadDelta(opcode, false); }
    /// An opcode and its operands. Anything else gives nothing, and is the next value read.
    std::optional<Point> Pair();
    /// The same, but anything else is used up and counts as no move.
    Point UncheckedPair();

private:
    std::uint8_t Byte();
    void SkipPastSync();
    int ValueUpTo(int limit);
    Point ReadDelta(int opcode, bool skipNonDigits);

    platform::ByteView data_;
    Framing framing_;
    ProgressMeter progress_;
    std::size_t position_ = 0;
    int radix_ = 64;
    std::optional<int> unread_;
};

} // namespace plugins::calcomp
