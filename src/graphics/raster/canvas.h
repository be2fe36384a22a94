// A band of the page as something to draw on. Every primitive ends in its spans.
#pragma once

#include "graphics/raster/geometry.h"
#include "graphics/raster/mask.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace records {
struct BitmapHead;
struct Group4Runs;
} // namespace records

namespace graphics {

/// What a span puts on the page. The default is solid black.
struct Ink {
    const Mask* mask = nullptr; ///< null: solid
    bool opaque = false;        ///< the mask's white replaces what is there, too
    /// Opaque only: where this has ink, what is black already stays black.
    const Mask* spared = nullptr;

    auto operator<=>(const Ink&) const = default;
};

/// A view of a 1-bit bitmap (a set bit is white) that holds some rows of a page. All coordinates
/// are those of the page, so that masks and shapes do not depend on where a band begins, and
/// nothing is ever written outside the clip rectangle. Cheap to copy; it owns nothing.
class Canvas {
public:
    /// `bits` is page row `firstRow`; `rowBytes` is a multiple of four.
    Canvas(std::uint8_t* bits, int rowBytes, int width, int rows, int firstRow = 0);
    explicit Canvas(const records::BitmapHead& bitmap, int firstRow = 0);
    /// The band's bitmap, within its clip box where that is on.
    explicit Canvas(const records::Group4Runs& band);

    const Rect& Clip() const { return clip_; }
    int RowBytes() const { return rowBytes_; }

    /// The same bitmap with the clip rectangle narrowed to `area`.
    Canvas Clipped(const Rect& area) const;

    /// The first byte of page row `y`, which must lie in the bitmap.
    std::uint8_t* Row(int y) const { return bits_ + std::ptrdiff_t(y - firstRow_) * rowBytes_; }

    /// Covers the columns from `left` up to, but not including, `right` of row `y`.
    void FillSpan(int y, int left, int right, const Ink& ink) const
    {
        left = std::max(left, clip_.left);
        right = std::min(right, clip_.right);
        if (left >= right || y < clip_.top || y >= clip_.bottom)
            return;
        if (ink.mask)
            FillThroughMask(y, left, right - 1, ink);
        else
            FillSolid(Row(y), left, right - 1);
    }

    void FillRect(const Rect& area, const Ink& ink) const;

private:
    static constexpr int WordBytes = 4;

    /// The pixels of x's word from x on, and up to and including x.
    static std::uint32_t From(int x) { return __builtin_bswap32(~0u >> (x & 31)); }
    static std::uint32_t UpTo(int x) { return __builtin_bswap32(~0u << (31 - (x & 31))); }

    static void Blacken(std::uint8_t* at, std::uint32_t pixels)
    {
        std::uint32_t word;
        std::memcpy(&word, at, WordBytes);
        word &= ~pixels;
        std::memcpy(at, &word, WordBytes);
    }

    static void FillSolid(std::uint8_t* row, int first, int last)
    {
        std::uint8_t* head = row + (first >> 5) * WordBytes;
        std::uint8_t* tail = row + (last >> 5) * WordBytes;
        if (head == tail) {
            Blacken(head, From(first) & UpTo(last));
            return;
        }
        Blacken(head, From(first));
        Blacken(tail, UpTo(last));
        if (tail - head > WordBytes)
            std::memset(head + WordBytes, 0, std::size_t(tail - head - WordBytes));
    }

    void FillThroughMask(int y, int first, int last, const Ink& ink) const;

    std::uint8_t* bits_;
    int rowBytes_;
    int firstRow_;
    Rect clip_;
};

} // namespace graphics
