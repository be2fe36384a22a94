#include "imaging/rasterdecode/row_painter.h"

namespace imaging {
namespace {

using records::Group4Runs;
using records::RasterFill;
namespace BandFlag = records::BandFlag;

constexpr std::int64_t One = Group4Runs::FractionOne;
/// Keeps the product of a position and the scale within 64 bits.
constexpr std::int64_t LargestScale = 16'384 * One;

constexpr RasterFill WhiteFill = [] {
    RasterFill fill{.opaque = true};
    fill.mask.fill(~0u);
    return fill;
}();

/// The first index below `count` for which a rising condition holds, else `count`.
template <typename Condition>
int FirstWhere(int count, Condition holds)
{
    int low = 0;
    while (low < count) {
        const int middle = low + (count - low) / 2;
        if (holds(middle))
            count = middle;
        else
            low = middle + 1;
    }
    return low;
}

/// Lays one row of a fill on pixels of one row of a band.
class RowBrush {
public:
    RowBrush(std::uint8_t* row, int pageRow, const RasterFill& fill) : row_(row)
    {
        const std::uint32_t mask = fill.mask[unsigned(pageRow) % fill.mask.size()];
        ink_ = ~mask;
        white_ = fill.opaque ? mask : 0;
    }

    [[gnu::always_inline]] void Fill(Interval pixels) const
    {
        const unsigned last = unsigned(pixels.end) - 1;
        unsigned word = unsigned(pixels.first) / 32;
        std::uint32_t covered = ~0u >> unsigned(pixels.first) % 32;
        for (; word < last / 32; ++word, covered = ~0u)
            Stamp(word, covered);
        Stamp(word, covered & ~0u << (31 - last % 32));
    }

private:
    /// `covered` has the word's first pixel in its highest bit.
    void Stamp(unsigned index, std::uint32_t covered) const
    {
        covered = __builtin_bswap32(covered);
        std::uint32_t word;
        std::uint8_t* const at = row_ + index * sizeof word;
        std::memcpy(&word, at, sizeof word);
        word = (word & ~(covered & ink_)) | (covered & white_);
        std::memcpy(at, &word, sizeof word);
    }

    std::uint8_t* row_;
    std::uint32_t ink_;
    std::uint32_t white_;
};

Interval VisibleAlong(const Group4Runs& band, bool horizontal)
{
    const records::ClipBox box = band.Visible();
    if (box.Empty())
        return {};
    return horizontal ? Interval{box.left, box.right} : Interval{box.top, box.bottom};
}

} // namespace

RowPainter::Axis::Axis(int offset, std::int64_t scale, bool reversed, int extent, Interval visible,
                       bool dropsEmpty)
    : offset_(offset),
      scale_(std::clamp<std::int64_t>(scale, 0, LargestScale)),
      reversed_(reversed),
      dropsEmpty_(dropsEmpty),
      extent_(extent),
      low_(reversed ? extent_ - visible.end : visible.first),
      high_(reversed ? extent_ - visible.first : visible.end)
{}

inline std::int64_t RowPainter::Axis::Scaled(int position) const
{
    return scale_ == One ? offset_ + position : (offset_ + position) * scale_ / One;
}

inline std::int64_t RowPainter::Axis::End(int start, int end) const
{
    return dropsEmpty_ ? Scaled(end) : std::max(Scaled(end), Scaled(start) + 1);
}

inline Interval RowPainter::Axis::Map(int start, int end) const
{
    const std::int64_t from = std::max(Scaled(start), low_);
    const std::int64_t to = std::min(End(start, end), high_);
    if (from >= to)
        return {};
    return reversed_ ? Interval{int(extent_ - to), int(extent_ - from)}
                     : Interval{int(from), int(to)};
}

Interval RowPainter::Axis::Visible(int count) const
{
    return {FirstWhere(count, [this](int position) { return !Before(position, position + 1); }),
            FirstWhere(count, [this](int position) { return Beyond(position); })};
}

RowPainter::Axis RowPainter::RowAxis(const Group4Runs& band)
{
    const bool rotated = band.Has(BandFlag::Rotate);
    const bool scaled = band.Has(BandFlag::Scale);
    return {band.yOffset,
            scaled ? band.FixedScale() : One,
            band.Has(BandFlag::Flip),
            rotated ? band.bandWidth : band.bandHeight,
            VisibleAlong(band, rotated),
            scaled && band.Has(BandFlag::DropEmptyRects)};
}

RowPainter::Axis RowPainter::PixelAxis(const Group4Runs& band)
{
    const bool rotated = band.Has(BandFlag::Rotate);
    return {band.xOffset, band.FixedScale(), band.Has(BandFlag::Mirror) != rotated,
            rotated ? band.bandHeight : band.bandWidth, VisibleAlong(band, !rotated)};
}

RowPainter::RowPainter(const Group4Runs& band)
    : band_(band), rows_(RowAxis(band)), pixels_(PixelAxis(band))
{}

Interval RowPainter::VisibleRows(int rowCount) const
{
    return band_.Visible().Empty() ? Interval{} : rows_.Visible(rowCount);
}

bool RowPainter::IsPast(int row) const
{
    return rows_.Beyond(row);
}

void RowPainter::Paint(int row, Runs runs) const
{
    Apply(row, runs, band_.fill);
}

void RowPainter::Erase(int row, Runs runs) const
{
    Apply(row, runs, WhiteFill);
}

void RowPainter::Apply(int row, Runs runs, const RasterFill& fill) const
{
    const Interval lines = rows_.Map(row, row + 1);
    if (lines.Empty() || runs.size() < 2)
        return;

    // Local copies, which writing the band's bytes cannot be thought to change.
    const Axis pixels = pixels_;
    const auto brushFor = [bitmap = band_.bitmap, firstRow = band_.firstRow, &fill](int y) {
        return RowBrush(bitmap.Row(y - firstRow), y, fill);
    };
    const auto showsOrFollows = [&](int run) {
        return !pixels.Before(runs[2 * run], runs[2 * run + 1]);
    };
    if (!showsOrFollows(0))
        runs = runs.subspan(2 * std::size_t(FirstWhere(int(runs.size() / 2), showsOrFollows)));

    if (band_.Has(BandFlag::Rotate)) {
        for (std::size_t i = 1; i < runs.size() && !pixels.Beyond(runs[i - 1]); i += 2) {
            const Interval span = pixels.Map(runs[i - 1], runs[i]);
            for (int y = span.first; y < span.end; ++y)
                brushFor(y).Fill(lines);
        }
        return;
    }
    for (int y = lines.first; y < lines.end; ++y) {
        const RowBrush brush = brushFor(y);
        for (std::size_t i = 1; i < runs.size() && !pixels.Beyond(runs[i - 1]); i += 2) {
            const Interval span = pixels.Map(runs[i - 1], runs[i]);
            if (!span.Empty() && runs[i - 1] < runs[i])
                brush.Fill(span);
        }
    }
}

} // namespace imaging
