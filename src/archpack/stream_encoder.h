// Packs the bytes of one file into a stream (stream_codes.h). Stored archives were made by exactly
// this search for matches, so its quirks are part of the format.
#pragma once

#include "archpack/stream_codes.h"
#include "platform/bytes.h"

#include <functional>
#include <vector>

namespace archpack {

class StreamEncoder {
public:
    /// May throw, which ends the stream.
    using Output = std::function<void(platform::ByteView)>;

    /// `level` is how many earlier places are tried for each match; 0 counts as 1.
    StreamEncoder(std::uint32_t level, Output output);

    /// Every block but the last must have BlockSize bytes.
    void CompressBlock(platform::ByteView block);
    void FinishStream();

    /// How much has gone to the output so far.
    std::uint64_t BytesWritten() const { return written_; }
    /// With what waits to go; a small file goes out only when its stream is finished.
    std::uint64_t BytesCoded() const { return written_ + buffer_.size(); }

private:
    struct Match {
        std::uint32_t distance = 0;
        std::uint32_t length = 0;
    };

    Match FindMatch(platform::ByteView block, std::uint32_t position);
    void EmitLiteral(std::uint8_t byte);
    void EmitMatch(Match match);
    void Put(std::uint32_t value, int bits);
    void PutWord();
    void WriteOutputBuffer();

    std::uint32_t level_;
    Output output_;
    /// The latest token that began with each pair of bytes, and for each token the one before it.
    /// 0 means none, so a block's first byte is never the source of a match.
    std::vector<std::uint16_t> latest_;
    std::vector<std::uint16_t> earlier_;
    std::uint32_t accumulator_ = 0;
    int freeBits_ = 2 * WordBits;
    platform::Bytes buffer_;
    std::uint64_t written_ = 0;
};

} // namespace archpack
