// Paints rows of runs into a band: moved, scaled, mirrored, turned, clipped and patterned as the
// band's record says. It never writes outside the visible part of the bitmap.
#pragma once

#include "imaging/rasterdecode/runs.h"
#include "records/group4_runs.h"

namespace imaging {

/// From `first` up to, but not including, `end`.
struct Interval {
    int first = 0;
    int end = 0;

    bool Empty() const { return first >= end; }
    bool operator==(const Interval&) const = default;
};

/// Source row r covers the page rows from trunc(s * (yOffset + r)) up to that of the next row, and
/// a run the pixels from trunc(s * (xOffset + start)) up to that of its end: at least one of each,
/// so that no thin line is lost, unless `BandFlag::DropEmptyRects` drops a row that scales to no
/// page row. Rows are scaled only with `BandFlag::Scale`.
class RowPainter {
public:
    /// Copies the record; make a new painter, which is cheap, for each band.
    explicit RowPainter(const records::Group4Runs& band);

    /// Those of a source's `rowCount` rows that show in the band.
    Interval VisibleRows(int rowCount) const;
    /// Those of a source row's `width` pixels that show in the band.
    Interval VisiblePixels(int width) const { return pixels_.Visible(width); }
    /// Whether source row `row`, and so every later one, lies beyond what the band shows: below
    /// it, or above it for rows that run upward.
    bool IsPast(int row) const;

    /// Inks the runs of source row `row` with the band's fill.
    void Paint(int row, Runs runs) const;
    /// Makes them white.
    void Erase(int row, Runs runs) const;

private:
    /// Maps source positions along one axis to the visible page positions that they cover.
    class Axis {
    public:
        Axis(int offset, std::int64_t scale, bool reversed, int extent, Interval visible,
             bool dropsEmpty = false);

        bool Before(int start, int end) const { return End(start, end) <= low_; }
        bool Beyond(int start) const { return Scaled(start) >= high_; }
        Interval Map(int start, int end) const;
        Interval Visible(int count) const;

    private:
        std::int64_t Scaled(int position) const;
        std::int64_t End(int start, int end) const;

        std::int64_t offset_;
        std::int64_t scale_; ///< 16.16
        bool reversed_;
        bool dropsEmpty_;
        std::int64_t extent_;
        /// What is visible, before any reversal.
        std::int64_t low_;
        std::int64_t high_;
    };

    static Axis RowAxis(const records::Group4Runs& band);
    static Axis PixelAxis(const records::Group4Runs& band);
    void Apply(int row, Runs runs, const records::RasterFill& fill) const;

    records::Group4Runs band_;
    Axis rows_;
    Axis pixels_;
};

} // namespace imaging
