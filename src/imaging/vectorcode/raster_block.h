// The raster blocks that vector code carries: a head, then one record for each row.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace imaging {

struct RasterBlockHead {
    static constexpr std::size_t StoredSize = 68;

    std::int32_t sourceWidth = 0;
    std::int32_t sourceHeight = 0;
    std::optional<std::int32_t> targetWidth;
    std::optional<std::int32_t> targetHeight;
    std::int32_t x = 0; ///< in dots of the block's resolution
    std::int32_t y = 0;
    std::int32_t resolution = 0;
    /// 0: rows run in the band's direction; 2: against it; others: against it and turned over.
    std::uint8_t rowDirection = 0;
    /// 0 turns the raster a quarter turn against the drawing, any other value a half turn.
    std::uint8_t orientation = 0;

    bool operator==(const RasterBlockHead&) const = default;
};

/// The low four bits of a row's mode word.
enum class RasterRowCoding : std::uint8_t {
    Bits = 0,
    Group3 = 1,
    Group32D = 2,
    Group4 = 3,
    Grey = 5
};

struct RasterRowRecord {
    /// Further bits of the mode word in a grey block.
    static constexpr std::uint32_t Bilevel = 0x40;
    static constexpr std::uint32_t Compressed = 0x80;
    static constexpr std::uint32_t Solid = 0x100;

    std::uint32_t mode = 0;
    std::span<const std::uint8_t> data;

    RasterRowCoding Coding() const { return RasterRowCoding(mode & 0xF); }
};

struct RasterBlock {
    RasterBlockHead head;
    /// The whole records that the block holds, which may be fewer than the head promises.
    std::vector<RasterRowRecord> rows;
};

/// Reads what `VectorSink::RasterInfo` receives; the rows borrow from it. Nothing when too short.
std::optional<RasterBlock> ReadRasterBlock(std::span<const std::uint8_t> block);

/// The two arguments of `Encoder::RasterInfo`.
std::vector<std::uint8_t> StoreRasterBlockHead(const RasterBlockHead& head);
void AppendRasterRow(std::vector<std::uint8_t>& rows, const RasterRowRecord& row);

/// The count, in a stored head, of the bytes that follow it; nothing when the head is too short.
std::optional<std::uint32_t> RasterDataSize(std::span<const std::uint8_t> head);
void SetRasterDataSize(std::span<std::uint8_t> head, std::uint32_t size);

} // namespace imaging
