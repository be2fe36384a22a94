#include "imaging/rasterdecode/row_painter.h"
#include "pictures.h"

#include <gtest/gtest.h>

namespace imaging {
namespace {

using records::BandBitmap;
using records::BandPlacement;
using records::Group4Runs;
using namespace records::BandFlag;

TEST(RowPainter, PlacesScalesAndClips)
{
    struct Case {
        BandPlacement placement;
        const char* expected;
        Interval visibleRows;
    };
    // Row 1 of 20 has the runs 1 to 2 and 4 to 9; the page is 8 x 5.
    const Case cases[] = {
        {{.xOffset = -1, .yOffset = -1}, "#..#####|........|........|........|........|", {1, 6}},
        {{.scaleWhole = 2, .scaleFraction = 32768, .flags = Scale},
         "........|........|..###...|..###...|..###...|",
         {0, 2}},
        {{.scaleWhole = 2, .scaleFraction = 32768, .flags = Scale | Flip | Mirror},
         "...###..|...###..|...###..|........|........|",
         {0, 2}},
        {{.scaleWhole = 2}, "........|..##....|........|........|........|", {0, 5}},
        {{.scaleWhole = 0, .scaleFraction = 16384, .flags = Scale, .xOffset = 8},
         "..##....|........|........|........|........|",
         {0, 20}},
        // Row 1 scales to no page row: drawn one row high, or dropped when that is asked for.
        {{.scaleWhole = 0, .scaleFraction = 32768, .flags = Scale, .yOffset = 1},
         "........|#.##....|........|........|........|",
         {0, 9}},
        {{.scaleWhole = 0, .scaleFraction = 32768, .flags = Scale | DropEmptyRects, .yOffset = 1},
         "........|........|........|........|........|",
         {0, 9}},
        {{.flags = ClipRows | ClipColumns, .clip = {2, 6, 1, 2}},
         "........|....##..|........|........|........|",
         {1, 2}},
        {{.flags = ClipRows | Flip, .clip = {0, 0, 0, 3}},
         "........|........|........|........|........|",
         {2, 5}},
        {{.scaleWhole = 2, .flags = Scale | Rotate | ClipColumns, .clip = {0, 3, 0, 0}},
         "........|..#.....|..#.....|........|........|",
         {0, 2}},
        {{.scaleWhole = INT32_MAX, .flags = Scale, .xOffset = INT32_MIN, .yOffset = INT32_MAX},
         "........|........|........|........|........|",
         {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(&c - cases);
        const BandBitmap page(8, 5);
        Group4Runs band{c.placement, page.Head()};
        band.bandWidth = 8;
        band.bandHeight = 5;
        const RowPainter painter(band);
        painter.Paint(1, std::array{1, 2, 4, 9});
        EXPECT_EQ(Sketch(page.Head()), c.expected);
        EXPECT_EQ(painter.VisibleRows(20), c.visibleRows);
    }
}

TEST(RowPainter, LaysTheFillOnThePageNotOnTheBand)
{
    const BandBitmap page(32, 1);
    Group4Runs band{{}, page.Head(), 35};
    const auto paint = [&] {
        page.Head().FillWhite();
        InkRun(page.Head(), 0, 0, 4);
        RowPainter(band).Paint(35, std::array{2, 30});
        return Sketch(page.Head());
    };
    band.fill.mask[3] = 0x0000FFFF;
    EXPECT_EQ(paint(), "####............##############..|");
    band.fill.opaque = true;
    EXPECT_EQ(paint(), "##..............##############..|");
    RowPainter(band).Erase(35, std::array{1, 20});
    EXPECT_EQ(Sketch(page.Head()), "#...................##########..|");
}

} // namespace
} // namespace imaging
