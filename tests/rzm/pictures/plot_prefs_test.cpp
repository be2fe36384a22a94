#include "rzm/pictures/plot_prefs.h"

#include "support/folders.h"

#include <gtest/gtest.h>

namespace rzm {
namespace {

TEST(PlotPrefs, ADefaultObjectWritesTheShortestBlock)
{
    const CRZMPlotPrefs defaults;
    const platform::Bytes block = defaults.GetPlotPrefs();
    ASSERT_EQ(block.size(), 112U);
    EXPECT_EQ(defaults.GetPlotPrefsSize(), 112U);
    EXPECT_EQ(std::string(block.begin(), block.begin() + 8), std::string("RZM PPF\0", 8));
    // Version 1, 0, then the first field at 14: tag 2 with 0, tag 3 with 1.0.
    const platform::Bytes head(block.begin() + 8, block.begin() + 19);
    EXPECT_EQ(head, (platform::Bytes{1, 0, 0, 0, 14, 0, 2, 0, 0, 3, 0}));
    platform::ByteReader reader(block, 19);
    EXPECT_EQ(reader.F64(), 1.0);

    CRZMPlotPrefs parsed;
    parsed.Values().tag5 = 99;
    ASSERT_TRUE(parsed.SetPlotPrefs(block));
    EXPECT_EQ(parsed, defaults);
}

TEST(PlotPrefs, KeepsTextsAndALaterVersionsFieldsThroughARoundTrip)
{
    CRZMPlotPrefs prefs;
    prefs.Values().tag7 = "Plotter A";
    prefs.Values().tag10 = std::string(259, 'x');
    prefs.Values().tag24 = {1, 2, 3, 4};
    prefs.Values().tag22 = true;
    platform::Bytes block = prefs.GetPlotPrefs();
    EXPECT_EQ(block.size(), 112U + 4 + 9 + 4 + 259);

    // A field of a later version, and what follows it.
    const platform::Bytes later = {30, 0, 7, 7, 7, 2, 0, 1};
    block.insert(block.end(), later.begin(), later.end());
    CRZMPlotPrefs read;
    ASSERT_TRUE(read.SetPlotPrefs(block));
    EXPECT_EQ(read.Values(), prefs.Values());
    ASSERT_TRUE(read.Tail());
    EXPECT_EQ(*read.Tail(), later);
    EXPECT_EQ(read.GetPlotPrefs(), block) << "written again as it was read";

    CRZMPlotPrefs again;
    ASSERT_TRUE(again.SetPlotPrefs(read.GetPlotPrefs()));
    EXPECT_EQ(again, read);
    EXPECT_FALSE(again == prefs) << "one has a tail";
}

TEST(PlotPrefs, RefusesDamagedBlocksWithoutChangingAnything)
{
    // The longest text that a block may hold, made one longer: its field begins at 49.
    CRZMPlotPrefs longText;
    longText.Values().tag8 = std::string(259, 'y');
    platform::Bytes tooLong = longText.GetPlotPrefs();
    ASSERT_EQ(platform::ByteReader(tooLong, 49).U16(), 8);
    ASSERT_EQ(platform::ByteReader(tooLong, 51).U16(), 259);
    tooLong[51] = 4;
    tooLong.insert(tooLong.begin() + 53, 'y');

    platform::Bytes truncated = CRZMPlotPrefs().GetPlotPrefs();
    truncated.resize(truncated.size() - 3);
    platform::Bytes foreign = CRZMPlotPrefs().GetPlotPrefs();
    foreign[3] = 'Q';

    for (const platform::Bytes& block : {tooLong, truncated, foreign}) {
        CRZMPlotPrefs prefs;
        prefs.Values().tag6 = 17;
        const CRZMPlotPrefs before = prefs;
        EXPECT_FALSE(prefs.SetPlotPrefs(block));
        EXPECT_EQ(prefs, before);
    }
}

TEST(PlotPrefs, WritesNoTextLongerThanABlockMayHold)
{
    CRZMPlotPrefs prefs;
    prefs.Values().tag9 = std::string(300, 'z');
    const platform::Bytes block = prefs.GetPlotPrefs();
    EXPECT_EQ(block.size(), prefs.GetPlotPrefsSize());
    CRZMPlotPrefs read;
    ASSERT_TRUE(read.SetPlotPrefs(block));
    EXPECT_EQ(read.Values().tag9, std::string(259, 'z'));
}

TEST(PlotPrefs, WritesIntoABufferOnlyWhenItFits)
{
    const CRZMPlotPrefs prefs;
    platform::Bytes buffer(prefs.GetPlotPrefsSize() - 1, 0xEE);
    EXPECT_FALSE(prefs.GetPlotPrefs(buffer));
    EXPECT_EQ(buffer, platform::Bytes(buffer.size(), 0xEE));
    buffer.resize(prefs.GetPlotPrefsSize());
    EXPECT_TRUE(prefs.GetPlotPrefs(buffer));
    EXPECT_EQ(buffer, prefs.GetPlotPrefs());
}

TEST(PlotPrefs, SavesAndLoadsFiles)
{
    CRZMPlotPrefs prefs;
    prefs.Values().tag9 = "Bond";
    const std::string path = test::Scratch("prefs.ppf").string();
    ASSERT_TRUE(prefs.SavePlotPrefsToFile(path));
    CRZMPlotPrefs loaded;
    ASSERT_TRUE(loaded.ReadPlotPrefsFromFile(path));
    EXPECT_EQ(loaded, prefs);
    EXPECT_FALSE(loaded.ReadPlotPrefsFromFile(test::Scratch("missing.ppf").string()));
}

} // namespace
} // namespace rzm
