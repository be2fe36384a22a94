#include "graphics/text/label_layout.h"

#include "platform/error.h"

#include <gtest/gtest.h>

namespace graphics {
namespace {

/// An em of 400 dots. "H" of the stand-in for Arial is 0.722 em wide and 0.688 em high.
records::LABEL_INFO InchLetters()
{
    records::LABEL_INFO label;
    label.Font.FaceName = "Arial";
    label.Font.Height = -72;
    label.Size = 720;
    return label;
}

Point SecondOrigin(const records::LABEL_INFO& label, std::u32string_view text)
{
    const LabelLayout layout(label, text);
    const Point first = layout.Glyphs().at(0).origin;
    const Point second = layout.Glyphs().at(1).origin;
    return {second.x - first.x, second.y - first.y};
}

TEST(LabelLayout, SetsTheFirstLetterInsideTheMargin)
{
    const Rect bounds = LabelLayout(InchLetters(), U"H").Bounds().value();
    EXPECT_EQ(bounds.bottom, 800);
    EXPECT_EQ(bounds.Height(), 275);
    EXPECT_NEAR(bounds.left, 432, 1);
    EXPECT_FALSE(LabelLayout(InchLetters(), U" \r\n\u00A0").Bounds());
}

TEST(LabelLayout, AdvancesByGlyphsSpacesAndLines)
{
    records::LABEL_INFO label = InchLetters();
    EXPECT_EQ(SecondOrigin(label, U"H\nH"), (Point{289, 0}));
    EXPECT_EQ(SecondOrigin(label, U"H H"), (Point{389, 0}));
    EXPECT_EQ(SecondOrigin(label, U"H\u00A0H"), (Point{400, 0})) << "a glyph without an outline";
    EXPECT_EQ(SecondOrigin(label, U"H\r\n\r\nH"), (Point{0, 800}));

    label.CharacterSpacing = label.LineSpacing = 1.5;
    EXPECT_EQ(SecondOrigin(label, U"HH"), (Point{389, 0}));
    EXPECT_EQ(SecondOrigin(label, U"H\rH"), (Point{0, 600}));
}

TEST(LabelLayout, TextAngleTurnsTheGlyphsAndCharacterAngleOnlyTheLine)
{
    records::LABEL_INFO turned = InchLetters();
    turned.TextAngle = 900;
    records::LABEL_INFO stacked = InchLetters();
    stacked.CharacterAngle = 900;

    for (const auto& label : {turned, stacked}) {
        EXPECT_EQ(SecondOrigin(label, U"HH").x, 0);
        EXPECT_NEAR(SecondOrigin(label, U"HH").y, -289, 1);
        EXPECT_NEAR(SecondOrigin(label, U"H\rH").x, 400, 1);
    }
    EXPECT_EQ(LabelLayout(turned, U"H").Bounds()->Width(), 275);
    EXPECT_EQ(LabelLayout(stacked, U"H").Bounds()->Height(), 275);
}

TEST(LabelLayout, RefusesAbsurdFigures)
{
    records::LABEL_INFO huge = InchLetters();
    huge.Font.Height = -2'000'000;
    EXPECT_THROW(LabelLayout(huge, U"H"), platform::FormatError);

    records::LABEL_INFO spread = InchLetters();
    spread.CharacterSpacing = std::numeric_limits<double>::quiet_NaN();
    EXPECT_THROW(LabelLayout(spread, U"HH"), platform::FormatError);
}

TEST(OutlineBuilder, FlattensCurvesInThreeToTwentySteps)
{
    const auto arch = [](std::int64_t size) {
        OutlineBuilder builder;
        builder.MoveTo({0, 0});
        builder.CubicTo({0, size}, {size, size}, {size, 0});
        return builder.Finish();
    };
    // The start and the closing point come on top of the steps.
    EXPECT_EQ(arch(0x8000).size(), 3U + 2);
    const Outline large = arch(100 << 16);
    ASSERT_EQ(large.size(), 20U + 2);
    EXPECT_EQ(large[10].at, (Point{50 * 16, 75 * 16}));
}

} // namespace
} // namespace graphics
