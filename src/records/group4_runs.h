// The 1-bit band that every decoder and renderer draws into and every encoder reads, and the
// record that says where a drawing lands in it.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace records {

/// A view of 1-bit rows. The first pixel of a byte is its highest bit; a set bit is white and a
/// clear bit is ink.
struct BitmapHead {
    int width = 0;
    int height = 0;
    int rowBytes = 0;
    std::uint8_t* bits = nullptr;

    /// Rows are whole 32-bit words.
    static constexpr int RowBytesFor(int width) { return (width + 31) / 32 * 4; }

    std::uint8_t* Row(int y) const { return bits + std::ptrdiff_t{y} * rowBytes; }
    std::span<std::uint8_t> RowSpan(int y) const { return {Row(y), std::size_t(rowBytes)}; }
    std::span<std::uint8_t> Bytes() const { return {bits, std::size_t(rowBytes) * height}; }
    /// The view of `count` rows from row `first` on.
    BitmapHead Rows(int first, int count) const { return {width, count, rowBytes, Row(first)}; }
    bool IsInk(int x, int y) const { return (Row(y)[x >> 3] & (0x80 >> (x & 7))) == 0; }
    void FillWhite() const { std::ranges::fill(Bytes(), std::uint8_t{0xFF}); }
};

/// Owns the rows of a band, white when new, with guard rows above and below that may be touched.
class BandBitmap {
public:
    static constexpr int GuardRows = 40;

    BandBitmap() = default;
    BandBitmap(int width, int height)
        : memory_(std::size_t(BitmapHead::RowBytesFor(width)) *
                      (std::size_t(height) + 2 * GuardRows),
                  0xFF),
          head_{width, height, BitmapHead::RowBytesFor(width),
                memory_.data() + std::size_t(BitmapHead::RowBytesFor(width)) * GuardRows}
    {}
    BandBitmap(BandBitmap&& other) noexcept { *this = std::move(other); }
    BandBitmap& operator=(BandBitmap&& other) noexcept
    {
        memory_.swap(other.memory_);
        std::swap(head_, other.head_);
        return *this;
    }

    const BitmapHead& Head() const { return head_; }

private:
    std::vector<std::uint8_t> memory_;
    BitmapHead head_;
};

/// Bits of `BandPlacement::flags`.
namespace BandFlag {
inline constexpr std::uint32_t ClipRows = 0x1;
inline constexpr std::uint32_t ClipColumns = 0x2;
inline constexpr std::uint32_t Scale = 0x4;
/// Source rows run backwards: from the bottom, or from the right when rotated.
inline constexpr std::uint32_t Flip = 0x8;
/// A quarter turn: source rows become columns, and their pixels run from the bottom up.
inline constexpr std::uint32_t Rotate = 0x1000;
/// The pixels of a source row run the other way: from the right, or from the top when rotated.
inline constexpr std::uint32_t Mirror = 0x2000;
inline constexpr std::uint32_t DropEmptyRects = 0x4000;
/// The fill pattern of pen 0 has been handed over for the raster rows.
inline constexpr std::uint32_t PenPattern = 0x8000;
/// Each raster row comes with a second list of runs, which is painted white first.
inline constexpr std::uint32_t WhiteRuns = 0x10000;
} // namespace BandFlag

/// Page pixels; right and bottom lie outside the box.
struct ClipBox {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;

    bool Empty() const { return left >= right || top >= bottom; }
    ClipBox Intersected(const ClipBox& other) const
    {
        return {std::max(left, other.left), std::min(right, other.right), std::max(top, other.top),
                std::min(bottom, other.bottom)};
    }
    bool operator==(const ClipBox&) const = default;
};

/// Where a drawing lands on the page. A source position is first moved by the offsets, then
/// scaled, then mirrored, flipped and turned about `bandWidth` and `bandHeight`, then clipped.
struct BandPlacement {
    static constexpr int FractionOne = 0x10000;

    int scaleWhole = 1;
    int scaleFraction = 0; ///< in 1/65,536
    std::uint32_t flags = 0;
    ClipBox clip;
    int bandWidth = 0;  ///< the mirror axis
    int bandHeight = 0; ///< the flip axis
    int xOffset = 0;    ///< in source pixels, along a source row
    int yOffset = 0;    ///< in source rows

    bool Has(std::uint32_t flag) const { return (flags & flag) != 0; }
    /// The scale as a 16.16 number.
    std::int64_t FixedScale() const
    {
        return std::int64_t{scaleWhole} * FractionOne + scaleFraction;
    }
    double Scale() const { return double(FixedScale()) / FractionOne; }
    void SetScale(double scale)
    {
        scaleWhole = int(scale);
        scaleFraction = int((scale - scaleWhole) * FractionOne);
    }
    bool operator==(const BandPlacement&) const = default;
};

/// What raster rows are inked with: a 32 x 32 mask tiled over the page, solid when all zero.
struct RasterFill {
    /// Laid over the band's little-endian words as they stand; a clear bit is ink.
    std::array<std::uint32_t, 32> mask{};
    /// The mask's set bits whiten what lies under a run.
    bool opaque = false;

    bool IsSolid() const { return mask == decltype(mask){}; }
};

/// A band and the placement of the drawing that is being drawn into it. It is a plain value that
/// does not own the rows: copy it to keep a placement, and keep the `BandBitmap` alive.
struct Group4Runs : BandPlacement {
    BitmapHead bitmap;
    /// The page row that is row 0 of the bitmap. Going to the next band changes only this.
    int firstRow = 0;
    RasterFill fill;

    /// The page pixels that may be drawn: those of the bitmap, within the clip where it is on.
    ClipBox Visible() const
    {
        ClipBox box{0, bitmap.width, firstRow, firstRow + bitmap.height};
        if (Has(BandFlag::ClipColumns))
            box = box.Intersected({clip.left, clip.right, box.top, box.bottom});
        if (Has(BandFlag::ClipRows))
            box = box.Intersected({box.left, box.right, clip.top, clip.bottom});
        return box;
    }

    /// The state for an unscaled drawing of the given size in the top left corner of `bitmap`.
    static Group4Runs For(const BitmapHead& bitmap, int width, int height)
    {
        Group4Runs runs;
        runs.bitmap = bitmap;
        runs.clip = {0, std::min(bitmap.width, width), 0, std::min(bitmap.height, height)};
        runs.bandWidth = (width + 3) / 4 * 4;
        runs.bandHeight = height;
        return runs;
    }
};

} // namespace records
