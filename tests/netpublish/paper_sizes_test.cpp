#include "netpublish/cals_header.h"
#include "netpublish/paper_sizes.h"
#include "support/folders.h"

#include <gtest/gtest.h>

namespace netpublish {
namespace {

TEST(PaperSizes, TheTableHoldsItsSidesInOneFourHundredthInch)
{
    EXPECT_EQ(CPaperSizeTable::Count, 24);
    EXPECT_EQ(CPaperSizeTable::Row(23).width, 4400);
    EXPECT_EQ(CPaperSizeTable::Row(23).height, 3400);
    // 841 mm times 400 / 25.4, truncated.
    EXPECT_EQ(CPaperSizeTable::Row(3).width, 13244);
    EXPECT_TRUE(CPaperSizeTable::IsIso(3));
    EXPECT_FALSE(CPaperSizeTable::IsIso(1));
    EXPECT_EQ(CPaperSizeTable::DisplayName(19), "ANSI E 44 x 34 in");
}

TEST(PaperSizes, APaperMatchesOnlyRowsOfItsUnitsAndKeepsItsOrientation)
{
    struct Case {
        PaperUnits units;
        double width, height;
        int row;
        double matchedWidth, matchedHeight;
    } const cases[] = {
        {PaperUnits::Millimetres, 841, 594, 3, 841, 594},
        {PaperUnits::Millimetres, 594.05, 840.95, 3, 594, 841}, // portrait, nearly
        {PaperUnits::Inches, 841, 594, 0, 841, 594},
        {PaperUnits::Inches, 33.11, 23.39, 0, 33.11, 23.39}, // A1 in inches is no inch row
        {PaperUnits::Inches, 8.5, 11, 23, 8.5, 11},
        {PaperUnits::Inches, 590.05, 36, 1, 590, 36},
        {PaperUnits::Millimetres, 594.3, 841, 0, 594.3, 841},
        {PaperUnits::Inches, 30, 30, 0, 30, 30},
    };
    for (const Case& c : cases) {
        const PaperMatch match = MatchPaperSize(c.units, c.width, c.height);
        EXPECT_EQ(match.row, c.row) << c.width << " x " << c.height;
        EXPECT_DOUBLE_EQ(match.width, c.matchedWidth);
        EXPECT_DOUBLE_EQ(match.height, c.matchedHeight);
    }
}

TEST(PaperSizes, LengthsShowWithoutTrailingZerosAndTypedTextsAreChecked)
{
    EXPECT_EQ(FormatLength(590), "590");
    EXPECT_EQ(FormatLength(8.5), "8.5");
    EXPECT_EQ(FormatLength(841.25), "841.25");

    EXPECT_EQ(ParseTypedLength("12abc").value, 12.0);
    EXPECT_EQ(ParseTypedLength(".5").value, 0.5);
    for (const char* zero : {"", "0", "0.00", "."}) {
        const TypedLength typed = ParseTypedLength(zero);
        EXPECT_FALSE(typed.value) << zero;
        EXPECT_FALSE(typed.badStart) << zero;
    }
    for (const char* bad : {"-3", "abc", " 5"})
        EXPECT_TRUE(ParseTypedLength(bad).badStart) << bad;
}

TEST(PaperSizes, BordersAndAlignmentsFollowTheViewer)
{
    EXPECT_EQ(FormatBorder(60, PaperUnits::Inches), " 0.15 in");
    EXPECT_EQ(FormatBorder(60, PaperUnits::Millimetres), " 3.81 mm");
    EXPECT_EQ(BorderEntry(true, 100), 3);
    EXPECT_EQ(BorderEntry(false, 100), 0);
    EXPECT_EQ(BorderEntry(true, 0), 0);
    EXPECT_FALSE(BorderEntry(true, 60));
    EXPECT_EQ(AlignmentBits(11), 40);
    EXPECT_EQ(AlignmentBits(1), 0);
    EXPECT_EQ(AlignmentBits(8), 20);
    EXPECT_EQ(ToViewerUnits(11, PaperUnits::Inches), 4400);
    EXPECT_EQ(ToViewerUnits(1189, PaperUnits::Millimetres), 18724);
}

TEST(CalsHeader, ReadsPixelCountsAndDensityOfTheHeaderRecords)
{
    // Records of 128 bytes, as a CALS type 1 header has them.
    auto record = [](std::string text) {
        text.resize(128, ' ');
        return text;
    };
    const std::string header = record("srcdocid: NONE") + record("rtype: 1") +
                               record("rorient: 000,270") + record("rpelcnt: 002400,003600") +
                               record("rdensty: 0200") + record("notes: NONE");
    CCalsHeaderInfo info;
    ASSERT_TRUE(
        info.Open(test::WriteScratch("plan.cal", header + std::string(1024, '\0')).string()));
    EXPECT_EQ(info.PixelsPerLine(), 2400);
    EXPECT_EQ(info.Lines(), 3600);
    EXPECT_EQ(info.Density(), 200);

    EXPECT_FALSE(
        info.Open(test::WriteScratch("nodensity.cal", record("rpelcnt: 002400,003600")).string()));
    EXPECT_FALSE(info.Open(
        test::WriteScratch("nolines.cal", record("rpelcnt: 002400") + record("rdensty: 200"))
            .string()));
    EXPECT_FALSE(info.Open(test::Scratch("missing.cal").string()));
}

} // namespace
} // namespace netpublish
