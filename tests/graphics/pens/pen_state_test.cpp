#include "graphics/pens/pen_document.h"
#include "graphics/pens/pen_state.h"
#include "graphics/pens/screens.h"

#include <gtest/gtest.h>

namespace graphics {
namespace {

using records::PenMapping;
using records::PenTransparency;

constexpr std::int64_t One = 0x10000;
constexpr PenMapping Commands = PenMapping(0x1F);

PenTable Pens(PenMapping mapping = Commands)
{
    return PenTable(NewPenSet(true, mapping));
}

Mask Entry(int number)
{
    return MaskOf(BuiltInPatterns().Patterns[number]);
}

int InkOf(const Mask& mask)
{
    int count = 0;
    for (const std::uint32_t word : mask.words)
        count += std::popcount(~word);
    return count;
}

std::uint16_t Effect(int code, int parameter)
{
    return std::uint16_t(parameter << 8 | code);
}

TEST(PenState, WidthIsScaledAndLimited)
{
    const struct {
        bool fromPenSet;
        int stored;
        double scale;
        int setMax, setMin, minimum, expected;
    } cases[] = {
        {true, 5, 0.5, 40, 1, 1, 2},
        {true, 7, 0.4, 40, 1, 1, 3},
        {true, 100, 1, 40, 1, 1, 40},
        {true, 1000, 1, 5000, 1, 1, 398},
        {true, 1, 0.1, 40, 0, 1, 1},
        {true, 1, 1, 40, 2, 3, 3},
        {false, 7, 0.4, 0, 0, 1, 2},
        {false, 0, 1, 0, 0, 1, 1},
        // A pen that the set leaves at 0 gets the set's least width, not the station's.
        {true, 0, 1, 40, 5, 3, 5},
        {true, 0, 1, 40, 1, 3, 1},
        {true, 0, 1, 40, 0, 3, 0},
    };
    for (const auto& c : cases) {
        PenTable table = c.fromPenSet ? Pens() : PenTable();
        table.pens[1].width = c.stored;
        table.maxWidth = c.setMax;
        table.minWidth = c.setMin;
        const PenState state(table, {.minimumWidth = c.minimum}, Surface::Bands,
                             std::int64_t(c.scale * One));
        EXPECT_EQ(state.Width(), c.expected) << "case " << &c - cases;
    }
}

TEST(PenState, WidthCommandsFollowTheOptions)
{
    const auto widthAfter = [](PenMapping mapping, bool engine, std::uint16_t pen, int width) {
        PenState state(Pens(mapping), {.enginePens = engine}, Surface::Bands, One);
        state.SetWidth(pen, width);
        return state.Width();
    };
    EXPECT_EQ(widthAfter(Commands, false, 256, 9), 9);
    EXPECT_EQ(widthAfter(Commands, false, 0, 9), 4);
    EXPECT_EQ(widthAfter(Commands, true, 0, 9), 9);
    EXPECT_EQ(widthAfter(Commands, true, 257, 9), 4);
    EXPECT_EQ(widthAfter(PenMapping::None, true, 1, 9), 4);
    EXPECT_EQ(widthAfter(Commands, false, 1, 0), 1) << "a drawing's thinnest line is not lost";
}

TEST(PenState, ValuesSelectTheirPatterns)
{
    PenState state(Pens(), {}, Surface::Bands, One);
    for (const auto& [value, entry] : {std::pair{16, 0},
                                       {17, 33},
                                       {31, 47},
                                       {32, 16},
                                       {33, 47},
                                       {47, 33},
                                       {48, 32},
                                       {112, 96}}) {
        state.SetEffect(0, Effect(240, value));
        state.SetEffect(0, Effect(241, value));
        EXPECT_TRUE(state.LineMask() == Entry(entry) && state.FillMask() == Entry(entry)) << value;
    }
    state.SetEffect(0, Effect(242, 0));
    EXPECT_EQ(state.LineScreen(), 0);
    state.SetEffect(97, Effect(243, 96));
    EXPECT_TRUE(state.FillMask() == Entry(96).Intersected(Entry(97)));

    // The red pen's darkness limits a fill's level, but not a line's.
    state.SetEffect(0, Effect(244, 255));
    state.SetEffect(0, Effect(245, 255));
    EXPECT_TRUE(state.LineMask().IsSolid());
    EXPECT_TRUE(state.FillMask() == ScreenMask(155, false));

    state.StorePattern(99, Entry(110));
    state.SetEffect(0, Effect(241, 15));
    EXPECT_TRUE(state.FillMask() == Entry(110));
}

TEST(PenState, LevelZeroClearsTheScreenUnlessItPicksAnOldPattern)
{
    const auto screenAfter = [](Surface surface, bool oldDither, int level) {
        PenState state(Pens(), {.oldDither = oldDither, .enginePens = true}, surface, One);
        state.SetEffect(0, Effect(240, 5));
        state.SetEffect(256, Effect(244, level));
        return state.LineScreen();
    };
    EXPECT_EQ(screenAfter(Surface::Device, false, 0), 0);
    EXPECT_EQ(screenAfter(Surface::Device, true, 0), 16);
    EXPECT_EQ(screenAfter(Surface::Device, true, 80), 26);
    EXPECT_EQ(screenAfter(Surface::Bands, true, 0), 0);
    EXPECT_EQ(screenAfter(Surface::Bands, true, 80), 336);
}

TEST(PenState, ColoursBecomeTones)
{
    for (const bool oldDither : {false, true}) {
        PenState state(Pens(Commands | PenMapping::ColoursToPatterns), {.oldDither = oldDither},
                       Surface::Bands, One);
        state.SetColour(1, White);
        EXPECT_EQ(InkOf(state.PenMask()), 0);
        state.SetColour(256, Black);
        EXPECT_TRUE(state.PenMask().IsSolid());
        state.SetColour(1, 0x646464);
        EXPECT_TRUE(state.PenMask() == (oldDither ? Entry(38) : ScreenMask(155, false)));
        for (int darkness = 0; darkness < 256; ++darkness)
            EXPECT_NEAR(InkOf(ScreenMask(darkness, oldDither)), darkness * 16, 64);
    }
    EXPECT_EQ(BlockPatternOf(0xFAFAFA), 47);
    EXPECT_EQ(BlockPatternOf(0x020202), 32);
    EXPECT_TRUE(ScreenMask(1, false).HasInk(10, 6));
}

TEST(PenState, DevicesTreatWhitePensApart)
{
    const auto opaque = [](Surface surface, bool engine, int code) {
        PenState state(Pens(), {.enginePens = engine}, surface, One);
        state.SetEffect(0, Effect(code, 0));
        const bool red = state.IsOpaque();
        state.SelectPen(7);
        return std::pair(red, state.IsOpaque());
    };
    EXPECT_EQ(opaque(Surface::Device, false, 1), std::pair(false, false));
    EXPECT_EQ(opaque(Surface::Device, false, 2), std::pair(true, false));
    EXPECT_EQ(opaque(Surface::Device, true, 2), std::pair(true, true));
    EXPECT_EQ(opaque(Surface::Device, false, 3), std::pair(false, true));
    EXPECT_EQ(opaque(Surface::Bands, false, 3), std::pair(true, true));
}

TEST(Patterns, DownloadsTurnWithThePage)
{
    std::array<std::uint32_t, 128> words{};
    words[2 * 5] = 0x20; // column 2 of row 5
    EXPECT_TRUE(MaskOfDownload(words, {false, false}).HasInk(2, 5));
    EXPECT_TRUE(MaskOfDownload(words, {true, false}).HasInk(5, 58));
    EXPECT_TRUE(MaskOfDownload(words, {false, true}).HasInk(5, 61));
    EXPECT_TRUE(MaskOfDownload(words, {true, true}).HasInk(58, 2));
    EXPECT_EQ(InkOf(MaskOfDownload(words, {true, true})), 1);
}

} // namespace
} // namespace graphics
