#include "graphics/raster/canvas.h"

#include "records/group4_runs.h"

namespace graphics {

Canvas::Canvas(std::uint8_t* bits, int rowBytes, int width, int rows, int firstRow)
    : bits_(bits),
      rowBytes_(rowBytes),
      firstRow_(firstRow),
      clip_{0, firstRow, std::min(width, rowBytes / WordBytes * 32), firstRow + rows}
{}

Canvas::Canvas(const records::BitmapHead& bitmap, int firstRow)
    : Canvas(bitmap.bits, bitmap.rowBytes, bitmap.width, bitmap.height, firstRow)
{}

Canvas::Canvas(const records::Group4Runs& band) : Canvas(band.bitmap, band.firstRow)
{
    const records::ClipBox visible = band.Visible();
    clip_ = clip_.Intersected({visible.left, visible.top, visible.right, visible.bottom});
}

Canvas Canvas::Clipped(const Rect& area) const
{
    Canvas result = *this;
    result.clip_ = clip_.Intersected(area);
    return result;
}

void Canvas::FillRect(const Rect& area, const Ink& ink) const
{
    const Rect visible = clip_.Intersected(area);
    for (int y = visible.top; y < visible.bottom; ++y)
        FillSpan(y, visible.left, visible.right, ink);
}

void Canvas::FillThroughMask(int y, int first, int last, const Ink& ink) const
{
    // A covered pixel becomes (old | erased) & mask: `erased` is where old ink does not survive.
    std::uint32_t mask[2];
    std::uint32_t erased[2];
    for (int half = 0; half < 2; ++half) {
        mask[half] = ink.mask->Word(half, y);
        erased[half] = !ink.opaque ? 0 : ink.spared ? ink.spared->Word(half, y) : ~0u;
    }

    std::uint8_t* row = Row(y);
    const int lastWord = last >> 5;
    std::uint32_t covered = From(first);
    for (int column = first >> 5; column <= lastWord; ++column, covered = ~0u) {
        if (column == lastWord)
            covered &= UpTo(last);
        std::uint32_t word;
        std::memcpy(&word, row + column * WordBytes, WordBytes);
        word = (word | (erased[column & 1] & covered)) & (mask[column & 1] | ~covered);
        std::memcpy(row + column * WordBytes, &word, WordBytes);
    }
}

} // namespace graphics
