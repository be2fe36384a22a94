// The bit stream of CCITT data: run codes, mode codes and the end code.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "graphics/output/encode/compression.h"
#include "imaging/rasterdecode/fax_codes.h"

namespace graphics {

/// A code word, in the low `length` bits of `bits`.
struct CodeWord {
    CodeWord() = default;
    constexpr CodeWord(std::uint32_t codeBits, std::uint32_t codeLength)
        : bits(codeBits), length(codeLength)
    {}
    constexpr CodeWord(imaging::fax::Code code) : bits(code.bits), length(code.length) {}

    std::uint32_t bits = 0;
    std::uint32_t length = 0;
};

/// The place where the next bit goes. Small enough to live in registers while a row is coded.
struct BitCursor {
    std::uint8_t* next = nullptr;
    std::uint64_t bits = 0;
    std::uint32_t pending = 0; ///< low bits of `bits` that do not yet make a whole byte

    /// Up to 32 bits. Always stores eight bytes, so that there is nothing to decide.
    void Put(CodeWord code)
    {
        bits = bits << code.length | code.bits;
        pending += code.length;
        const std::uint64_t bigEndian = __builtin_bswap64(bits << (-pending & 63));
        std::memcpy(next, &bigEndian, sizeof bigEndian);
        next += pending / 8;
        pending %= 8;
    }

    void AlignToByte() { Put({0, (8 - pending) % 8}); }
};

/// The T.4 code of every run length, make-up and terminating code joined.
class RunCodes {
public:
    static const RunCodes& Get();

    /// `black` is 0 or 1.
    void Put(BitCursor& out, std::size_t black, std::int32_t run) const
    {
        for (; run >= LongestMakeUp; run -= LongestMakeUp)
            out.Put(imaging::fax::White.makeUp.back()); // the same for both colours
        out.Put(codes_[black][run]);
    }

private:
    static constexpr std::int32_t LongestMakeUp = imaging::fax::LongestMakeUp;

    RunCodes();

    CodeWord codes_[2][LongestMakeUp];
};

/// Holds coded bits until their owner passes them on.
class FaxBits {
public:
    /// A cursor behind the bits so far, with room for a row of `width` pixels.
    [[nodiscard]] BitCursor BeginRow(int width);
    void EndRow(const BitCursor& cursor);

    /// Two end-of-line codes, then zeros up to an even length of the whole stream.
    void PutEndCode(EndPadding padding);
    /// Every bit of `other` behind the bits so far, as if they had been put here.
    void Append(const FaxBits& other);

    /// The whole bytes since the last `DropBytes`.
    [[nodiscard]] std::span<const std::uint8_t> Bytes() const { return {buffer_.data(), size_}; }
    void DropBytes();

private:
    /// Room for `more` bytes behind the whole ones, and for the eight that a `Put` stores.
    void Reserve(std::size_t more);
    /// The bits that do not yet make a whole byte, from the top of a byte.
    [[nodiscard]] std::uint8_t PendingByte() const;

    std::vector<std::uint8_t> buffer_;
    std::size_t size_ = 0;
    std::size_t dropped_ = 0;
    BitCursor cursor_;
};

} // namespace graphics
