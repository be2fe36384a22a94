// The two CCITT codings, row by row.
#pragma once

#include <cstdint>
#include <span>

#include "graphics/output/encode/fax_bits.h"
#include "graphics/output/encode/row_changes.h"

namespace graphics {

/// ITU-T T.6: each row is coded against the one above.
class Group4Coder {
public:
    explicit Group4Coder(int width) : width_(width), reference_(width), current_(width) {}

    void CodeRow(std::span<const std::uint8_t> row, FaxBits& out);
    /// Codes a row that the caller knows to equal the one before.
    void RepeatRow(FaxBits& out) const;
    /// The next row is the first of a new stream.
    void Restart() { reference_.SetWhite(); }
    /// The next row is coded against `row`, as if `row` had been coded just before.
    void Refer(std::span<const std::uint8_t> row) { reference_.Scan(row); }

private:
    int width_;
    RowChanges reference_;
    RowChanges current_;
};

/// ITU-T T.4, one-dimensional, without end-of-line codes; each row starts a byte.
class HuffmanCoder {
public:
    explicit HuffmanCoder(int width) : width_(width), changes_(width) {}

    void CodeRow(std::span<const std::uint8_t> row, FaxBits& out);
    void RepeatRow(FaxBits& out) const;

private:
    int width_;
    RowChanges changes_;
};

} // namespace graphics
