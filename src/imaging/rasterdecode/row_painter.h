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
/// so that no thin line is lost. Rows are scaled only with `BandFlag::Scale`.
class RowPainter {
public:
    /// Copies the record; make a new painter, which is cheap, for each band.
    explicit RowPainter(const records::Group4Runs& band);

    /// Those of a source's `rowCount` rows that show in the band.
    Interval VisibleRows(int rowCount) const;

    /// Inks the runs of source row `row` with the band's fill.
    void Paint(int row, Runs runs) const;
    /// Makes them white.
    void Erase(int row, Runs runs) const;

private:
    /// Maps source positions along one axis to the visible page positions they cover.
    struct Axis {
        std::int64_t offset = 0;
        std::int64_t scale = 0; ///< 16.16
        bool reversed = false;
        int extent = 0;
        Interval visible;

        Interval Unclipped(int start, int end) const;
        Interval Map(int start, int end) const;
        bool Before(int start, int end) const;
        bool Beyond(int start, int end) const;
    };

    template <typename Ink>
    void Apply(int row, Runs runs, Ink ink) const;

    records::BitmapHead bitmap_;
    int firstRow_;
    records::RasterFill fill_;
    bool solid_;
    bool rotated_;
    Axis rows_;
    Axis pixels_;
};

} // namespace imaging
