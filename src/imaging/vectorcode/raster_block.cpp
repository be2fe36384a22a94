#include "imaging/vectorcode/raster_block.h"

#include "platform/bytes.h"

#include <stdexcept>

namespace imaging {
namespace {

constexpr std::size_t SizesOffset = 4;
constexpr std::size_t ResolutionOffset = 48;
constexpr std::size_t DataSizeOffset = 56;
constexpr std::size_t DataSizeEnd = DataSizeOffset + sizeof(std::uint32_t);
constexpr std::size_t RowHeadSize = 2 * sizeof(std::uint32_t);

RasterBlockHead ReadHead(platform::ByteReader& in)
{
    RasterBlockHead head;
    head.sourceWidth = in.Seek(SizesOffset).I32();
    const std::int32_t targetHeight = in.I32();
    const std::int32_t targetWidth = in.I32();
    head.sourceHeight = in.I32();
    // A target size counts only when both of its two marks are set.
    bool hasHeight = true;
    bool hasWidth = true;
    for (int mark = 0; mark < 2; ++mark) {
        hasHeight &= in.U32() != 0;
        hasWidth &= in.U32() != 0;
    }
    if (hasHeight)
        head.targetHeight = targetHeight;
    if (hasWidth)
        head.targetWidth = targetWidth;
    head.x = in.I32();
    head.y = in.I32();
    head.resolution = in.Seek(ResolutionOffset).I32();
    head.rowDirection = in.U8();
    head.orientation = in.U8();
    in.Seek(RasterBlockHead::StoredSize);
    return head;
}

} // namespace

std::optional<RasterBlock> ReadRasterBlock(std::span<const std::uint8_t> block)
{
    if (block.size() < RasterBlockHead::StoredSize)
        return std::nullopt;
    platform::ByteReader in(block);
    RasterBlock result{ReadHead(in), {}};
    while (std::ssize(result.rows) < result.head.sourceHeight && in.Remaining() >= RowHeadSize) {
        const std::uint32_t mode = in.U32();
        const std::uint32_t size = in.U32();
        if (size > in.Remaining())
            break;
        result.rows.push_back({mode, in.Take(size)});
    }
    return result;
}

std::vector<std::uint8_t> StoreRasterBlockHead(const RasterBlockHead& head)
{
    platform::ByteWriter out;
    out.Seek(SizesOffset).I32(head.sourceWidth).I32(head.targetHeight.value_or(0));
    out.I32(head.targetWidth.value_or(0)).I32(head.sourceHeight);
    for (int mark = 0; mark < 2; ++mark)
        out.U32(head.targetHeight.has_value()).U32(head.targetWidth.has_value());
    out.I32(head.x).I32(head.y);
    out.Seek(ResolutionOffset).I32(head.resolution).U8(head.rowDirection).U8(head.orientation);
    return out.Seek(RasterBlockHead::StoredSize).Release();
}

void AppendRasterRow(std::vector<std::uint8_t>& rows, const RasterRowRecord& row)
{
    platform::ByteWriter out(std::move(rows));
    out.Seek(out.Size()).U32(row.mode).U32(std::uint32_t(row.data.size())).Put(row.data);
    rows = out.Release();
}

std::optional<std::uint32_t> RasterDataSize(std::span<const std::uint8_t> head)
{
    if (head.size() < DataSizeEnd)
        return std::nullopt;
    return platform::ByteReader(head, DataSizeOffset).U32();
}

void SetRasterDataSize(std::span<std::uint8_t> head, std::uint32_t size)
{
    if (head.size() < DataSizeEnd)
        throw std::invalid_argument("the head of a raster block is too short");
    std::ranges::copy(platform::ByteWriter().U32(size).View(), head.begin() + DataSizeOffset);
}

} // namespace imaging
