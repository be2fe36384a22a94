#include "imaging/rasterdecode/row_decoder.h"

#include "imaging/rasterdecode/fax_decoder.h"

#include <algorithm>

namespace imaging {
namespace {

/// Decodes rows that are stored as their bits, plain or packed.
class BitRowDecoder final : public RowDecoder {
public:
    explicit BitRowDecoder(const RowFormat& format)
        : format_(format), rowBytes_(std::size_t(format.width + 7) / 8)
    {
        if (format.coding == RowCoding::PackBits)
            unpacked_.resize(rowBytes_);
    }

    void Resume(ByteView data, const Bookmark& bookmark) override
    {
        data_ = data;
        position_ = bookmark.bitPosition / 8;
    }

    Bookmark Mark() const override { return {position_ * 8, {}}; }
    bool AtEnd() const override { return Left() == 0; }

    std::optional<Runs> NextRow() override
    {
        const ByteView bits = format_.coding == RowCoding::PackBits ? Unpack() : Take(rowBytes_);
        if (bits.size() < rowBytes_)
            return std::nullopt;
        BitsToRuns(bits, format_.width, runs_, format_.order);
        return runs_;
    }

private:
    std::size_t Left() const { return data_.size() - position_; }

    /// Fewer bytes when the data ends.
    ByteView Take(std::size_t count)
    {
        const ByteView bytes = data_.subspan(position_, std::min(count, Left()));
        position_ += bytes.size();
        return bytes;
    }

    /// As much of a PackBits row as the data holds.
    ByteView Unpack()
    {
        constexpr int NoOperation = -128;
        std::size_t filled = 0;
        while (filled < rowBytes_ && Left() >= 2) {
            // The fill order applies to all stored bytes, counts included.
            const std::uint8_t stored = data_[position_++];
            const auto header = std::int8_t(
                format_.order == BitOrder::LowFirst ? ReverseBitsOfBytes(stored) : stored);
            if (header == NoOperation)
                continue;
            std::size_t count = 0;
            if (header >= 0) {
                const ByteView literal = Take(std::size_t(header) + 1);
                count = std::min(literal.size(), rowBytes_ - filled);
                std::copy_n(literal.data(), count, unpacked_.data() + filled);
            } else {
                count = std::min(std::size_t(1 - header), rowBytes_ - filled);
                std::fill_n(unpacked_.data() + filled, count, data_[position_++]);
            }
            filled += count;
        }
        return ByteView(unpacked_).first(filled);
    }

    RowFormat format_;
    std::size_t rowBytes_;
    ByteView data_;
    std::size_t position_ = 0;
    std::vector<std::uint8_t> unpacked_;
    std::vector<std::int32_t> runs_;
};

} // namespace

std::unique_ptr<RowDecoder> RowDecoder::Create(const RowFormat& format)
{
    if (format.width < 1 || format.width > MaxRowWidth)
        return nullptr;
    if (format.coding == RowCoding::Uncompressed || format.coding == RowCoding::PackBits)
        return std::make_unique<BitRowDecoder>(format);
    return std::make_unique<FaxDecoder>(format);
}

} // namespace imaging
