// Packs the bits, numbers and commands of a vector-code stream into big-endian 16-bit words.
#pragma once

#include "imaging/vectorcode/code_sink.h"

#include <cstdint>
#include <limits>
#include <span>
#include <vector>

namespace imaging {

enum class JuvCommand : std::uint8_t {
    Polygon = 0,
    Pen = 1,
    PenColor = 2,
    PenWidth = 3,
    PenEffect = 4,
    SmallPattern = 5,
    RasterInfo = 6,
    RtlData = 7,
    Pattern = 8,
    End = 15,
};

inline constexpr int JuvCommandBits = 4;
/// The longest magnitude of a number; larger ones are written as the largest.
inline constexpr int JuvMagnitudeBits = 24;

class CodeWriter {
public:
    /// The code follows `headSize` bytes that are left for the caller to fill. Without a sink the
    /// stream grows in memory until `Finish`; with one, it goes there in blocks as it is written,
    /// so that its length costs no memory.
    explicit CodeWriter(std::size_t headSize, CodeSink* sink = nullptr);

    /// Writes up to 32 bits, the highest first. Most calls fill no word, so that much is inline.
    void Bits(std::uint32_t bits, int count)
    {
        window_ = window_ << count | bits;
        pending_ += count;
        if (pending_ >= WordBits)
            PutWords();
    }
    void Number(std::int64_t value);
    /// Every command has a first operand.
    void Command(JuvCommand command, std::int64_t operand);
    /// Each as two 16-bit fields, the low half first.
    void Words(std::span<const std::uint32_t> words);
    /// Writes 1 to 16 zero bits, up to the next word boundary.
    void Pad() { Bits(0, WordBits - pending_); }
    /// Only after `Pad` or other raw bytes.
    void Raw(std::span<const std::uint8_t> bytes);
    /// Adds the 32-bit window with the last bits and puts `head` in the bytes left for it. Without
    /// a sink it gives the stream away; with one, the stream is whole in the sink, the head written
    /// last, and nothing is returned.
    std::vector<std::uint8_t> Finish(std::span<const std::uint8_t> head);
    bool HasSink() const { return sink_ != nullptr; }

private:
    static constexpr int WordBits = 16;
    /// The bytes that a sink is given at a time.
    static constexpr std::size_t BlockSize = 256 * 1024;

    /// Hands the whole words of the window on.
    void PutWords();
    void Spill();

    std::vector<std::uint8_t> bytes_;
    std::size_t headSize_;
    CodeSink* sink_;
    /// How many bytes are held before they go to the sink; without one, the whole stream stays.
    std::size_t spillAt_;
    std::uint64_t window_ = 0;
    int pending_ = 0;
};

} // namespace imaging
