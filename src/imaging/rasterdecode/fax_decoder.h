// The row decoder of the T.4 and T.6 codings.
#pragma once

#include "imaging/rasterdecode/row_decoder.h"

namespace imaging {

class FaxDecoder final : public RowDecoder {
public:
    explicit FaxDecoder(const RowFormat& format);

    void Resume(ByteView data, const Bookmark& bookmark) override;
    Bookmark Mark() const override;
    std::optional<Runs> NextRow() override;
    bool AtEnd() const override;

private:
    /// Reads what stands between rows. True when the row is coded against the one before.
    bool ReadRowStart(BitReader& bits) const;
    void CloseReference(std::size_t count);

    RowFormat format_;
    BitReader bits_;
    std::unique_ptr<std::int32_t[]> memory_;
    /// The changing elements of the last row and room for the next. Each list ascends strictly,
    /// follows a sentinel of -1 and is closed by several copies of the width.
    std::int32_t* reference_;
    std::int32_t* coding_;
    std::size_t referenceCount_ = 0;
};

} // namespace imaging
