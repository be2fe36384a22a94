#include "graphics/ruler/ruler_scale.h"

#include <gtest/gtest.h>

namespace graphics {
namespace {

using enum records::Units;

TEST(Ruler, SnapsTheZoomToWholeTicks)
{
    const struct {
        records::Units units;
        double pixelsPerInch;
        std::array<int, 4> unitTickLabelDecimals;
    } cases[] = {
        {Inches, 2, {1, 8, 4, 0}},           {Inches, 19, {20, 5, 8, 0}},
        {Inches, 33, {32, 8, 4, 0}},         {Inches, 60, {56, 7, 4, 1}},
        {Inches, 96, {96, 12, 4, 1}},        {Inches, 400, {400, 10, 4, 1}},
        {Millimetres, 400, {150, 6, 10, 0}}, {Centimetres, 50, {24, 6, 8, 0}},
        {Dots, 400, {100, 10, 5, 0}},
    };
    for (const auto& [units, pixels, expected] : cases) {
        const auto scale = RulerScale::For(units, 400, pixels / 400);
        EXPECT_EQ((std::array{scale.pixelsPerUnit, scale.tickSpacing, scale.ticksPerLabel,
                              scale.decimals}),
                  expected)
            << pixels;
        EXPECT_EQ(RulerScale::For(units, 400, scale.zoom).zoom, scale.zoom) << pixels;
    }
    EXPECT_LE(RulerScale::For(Inches, 400, 150).zoom, 99);
    EXPECT_EQ(RulerScale::For(Inches, 400, 0.15).Label(-84), "-1.5");
    EXPECT_EQ(RulerScale::For(Millimetres, 400, 1).Label(30), "2");
}

TEST(Ruler, ShowsFewerLabelsWhenTheFiguresGrowLong)
{
    // At two pixels an inch a label stands every 32 pixels: room for "512", not for "20928".
    const auto scale = RulerScale::For(Inches, 400, 2.0 / 400);
    ASSERT_EQ(scale.tickSpacing * scale.ticksPerLabel, 32);
    const struct {
        int widestLabel;
        int stride;
    } cases[] = {{0, 4}, {18, 4}, {26, 4}, {27, 8}, {30, 8}, {60, 16}, {1000, 128}};
    for (const auto& [widest, stride] : cases) {
        EXPECT_EQ(scale.LabelStride(widest), stride) << widest;
        EXPECT_GE(stride * scale.tickSpacing, widest + 2 * RulerScale::LabelInset) << widest;
    }
    EXPECT_GT((RulerScale{.tickSpacing = 0, .ticksPerLabel = 0}.LabelStride(1 << 30)), 0);
}

TEST(Ruler, MarksEveryFifthTickWhenLabelsAreFiveOrTenTicksApart)
{
    // Odd ticks short, those off a multiple of four medium, the rest long; labels 5 or 10 ticks
    // apart have their fifths marked instead, whatever the ticks of a unit.
    const struct {
        records::Units units;
        double pixelsPerInch;
        int ticksPerUnit, ticksPerLabel;
        std::array<int, 10> lengths; ///< of the minor ticks 1 to 10
    } cases[] = {
        {Inches, 33, 4, 4, {4, 6, 4, 8, 4, 6, 4, 8, 4, 6}},
        {Inches, 96, 8, 4, {4, 6, 4, 8, 4, 6, 4, 8, 4, 6}},
        {Inches, 200, 20, 4, {4, 6, 4, 8, 4, 6, 4, 8, 4, 6}},
        {Millimetres, 400, 25, 10, {4, 4, 4, 4, 6, 4, 4, 4, 4, 6}},
        {Centimetres, 50, 4, 8, {4, 6, 4, 8, 4, 6, 4, 8, 4, 6}},
        {Centimetres, 254, 10, 5, {4, 4, 4, 4, 6, 4, 4, 4, 4, 6}},
    };
    for (const auto& [units, pixels, ticksPerUnit, ticksPerLabel, lengths] : cases) {
        const auto scale = RulerScale::For(units, 400, pixels / 400);
        ASSERT_EQ(scale.pixelsPerUnit / scale.tickSpacing, ticksPerUnit) << pixels;
        ASSERT_EQ(scale.ticksPerLabel, ticksPerLabel) << pixels;
        std::array<int, 10> shown{};
        for (int index = 1; index <= 10; ++index)
            shown[std::size_t(index - 1)] = scale.MinorTickLength(index);
        EXPECT_EQ(shown, lengths) << pixels;
        EXPECT_EQ(scale.MinorTickLength(-5), scale.MinorTickLength(5)) << pixels;
    }
    const auto vertical = RulerScale::For(Millimetres, 400, 1);
    EXPECT_EQ(vertical.MinorTickLength(5, true), 8);
    EXPECT_EQ(vertical.MinorTickLength(3, true), 5);
}

} // namespace
} // namespace graphics
