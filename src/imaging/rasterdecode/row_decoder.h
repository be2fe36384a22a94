// Decodes the rows of one strip, tile or raster block, one at a time.
#pragma once

#include "imaging/rasterdecode/runs.h"

#include <memory>
#include <optional>

namespace imaging {

enum class RowCoding : std::uint8_t {
    Uncompressed,
    PackBits,
    ModifiedHuffman, ///< one-dimensional T.4 rows, each beginning on a byte
    Group3,          ///< one-dimensional T.4
    Group32D,        ///< two-dimensional T.4
    Group4,          ///< T.6
};

struct RowFormat {
    RowCoding coding = RowCoding::Group4;
    /// 1 to `MaxRowWidth` pixels.
    int width = 0;
    BitOrder order = BitOrder::HighFirst;
};

class RowDecoder {
public:
    /// All that is needed to go on decoding from between two rows.
    struct Bookmark {
        std::size_t bitPosition = 0;
        std::vector<std::int32_t> previousRow;
    };

    /// A decoder without data; nothing when the width is out of range.
    static std::unique_ptr<RowDecoder> Create(const RowFormat& format);
    virtual ~RowDecoder() = default;

    /// Begins at the first row of `data`, which is borrowed.
    void Start(ByteView data) { Resume(data, {}); }
    virtual void Resume(ByteView data, const Bookmark& bookmark) = 0;
    virtual Bookmark Mark() const = 0;

    /// The runs of set bits (black in the fax codings), valid until the next call. Nothing when
    /// the data is used up or breaks the code.
    [[nodiscard]] virtual std::optional<Runs> NextRow() = 0;
    /// True when only padding or an end mark follows the rows decoded so far.
    virtual bool AtEnd() const = 0;
};

} // namespace imaging
