#include "platform/ini_file.h"
#include "platform/text.h"
#include "shopfloor/settings/paper_sizes.h"

#include <gtest/gtest.h>

namespace shopfloor {
namespace {

PaperSizes Loaded()
{
    PaperSizes papers;
    papers.LoadPaperSizes();
    return papers;
}

TEST(PaperSizes, OffersTheStandardSizesThenTheShopsOwn)
{
    PaperSizes papers = Loaded();
    ASSERT_EQ(papers.Labels().size(), 22U);
    EXPECT_EQ(papers.Labels()[0], "ISO A0: 1189 x 841 mm");
    EXPECT_EQ(papers.Labels()[9], "ANSI A: 11.0 x 8.5 in");
    EXPECT_EQ(papers.MenuItems(true)[1].Command, 23001);
    EXPECT_EQ(papers.MenuItems(true)[1].Label, papers.MenuItems(false)[0].Label);

    papers.Groups[1].Active = false;
    papers.UserSizes = {{500, 700, true, "Poster", 7}, {24, 36, false, "Upright", 8}};
    papers.SavePaperSizes();
    EXPECT_EQ(platform::IniFile::Load("size.ini").GetString("PAPER_SIZES", "width0"), "500.0000");

    const PaperSizes again = Loaded();
    EXPECT_EQ(again.UserSizes, papers.UserSizes);
    EXPECT_EQ(again.GetPaperSize(18), (DeviceSize{7874, 11023}));
    EXPECT_EQ(again.GetPaperSize(20), DeviceSize{});
    EXPECT_EQ(again.FindPaperSize({11023, 7874}), 18);
    EXPECT_EQ(again.FindPaperSize({9600, 14400}), 19); // Not the turned Arch D before it.
    EXPECT_EQ(FormatPaperSizeLabel({7874, 11023}, records::Units::Millimetres), " 500 x  700 mm");
}

TEST(PaperSizes, LabelsTakeTheOperatorsDecimalSeparatorAndTheStoredSizesDoNot)
{
    platform::SetDecimalSeparatorSource([] { return std::string(","); });
    PaperSizes papers = Loaded();
    const std::string label = papers.Labels()[9];
    const std::string custom = FormatPaperSizeLabel({14400, 9600}, records::Units::Inches);
    papers.UserSizes = {{24.5, 36, false, "Roll 24.5", 7}};
    const std::string named = papers.UserSizes[0].Label();
    papers.SavePaperSizes();
    platform::SetDecimalSeparatorSource(nullptr);
    EXPECT_EQ(label, "ANSI A: 11,0 x 8,5 in");
    EXPECT_EQ(named, "Roll 24.5: 24,5 x 36,0 in") << "the name stays as the shop wrote it";
    EXPECT_EQ(custom, "36,0 x 24,0 in");
    EXPECT_EQ(platform::IniFile::Load("size.ini").GetString("PAPER_SIZES", "width0"), "24.5000");
}

TEST(PaperSizes, HandsOutMissingIdsAndBoundsTheCount)
{
    platform::IniFile::Parse("[PAPER_SIZES]\nCOUNT=2000000000\nsizeId1=50\nwidth0=1e300")
        .Save("size.ini");
    const PaperSizes papers = Loaded();
    ASSERT_EQ(papers.UserSizes.size(), 31U);
    EXPECT_EQ(papers.UserSizes[1].SizeId, 50);
    EXPECT_EQ(papers.UserSizes[2].SizeId, 2);
    EXPECT_GT(papers.UserSizes[0].Device().Width, 0);
    EXPECT_EQ(PaperSizes::NextPaperSizeId(), 31);
}

TEST(PaperSizes, MatchesEitherWayRoundStrictlyWithinTheTolerance)
{
    const PaperSizes papers;
    const auto& isoA = papers.Groups[0].Entries;
    const auto& ansi = papers.Groups[2].Entries;
    EXPECT_EQ(FindPaperSizeWithin(33.11, 23.39, isoA, 2), 1);
    EXPECT_EQ(FindPaperSizeWithin(23.39, 33.11, isoA, 2), 1);
    EXPECT_EQ(FindPaperSizeWithin(33.0, 23.4, isoA, 2), std::nullopt);
    EXPECT_EQ(FindPaperSizeWithin(17.25, 11, ansi, 101), 1);
    EXPECT_EQ(FindPaperSizeWithin(17.25, 11, ansi, 100), std::nullopt);
}

} // namespace
} // namespace shopfloor
