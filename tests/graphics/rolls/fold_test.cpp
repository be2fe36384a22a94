#include "graphics/rolls/fold_offsets.h"
#include "records/image.h"

#include <gtest/gtest.h>

namespace graphics {
namespace {

using records::Alignment;

records::Image Drawing(SheetSize size, int rotation = 0)
{
    records::Image drawing;
    drawing.PaperWidth = size.across;
    drawing.PaperHeight = size.along;
    drawing.SetRotation(rotation);
    drawing.Alignment = Alignment::TopLeft;
    drawing.XOffset = 100;
    drawing.YOffset = 50;
    drawing.ExtentLeft = 10;
    drawing.ExtentTop = 20;
    return drawing;
}

TEST(FoldOrientation, TurnsTheDrawingAndItsMembersForTheConvention)
{
    using enum FoldStep;
    using enum FoldConvention;
    using enum Alignment;
    const struct {
        FoldConvention convention;
        int portrait;
        SheetSize size;
        int widest;
        FoldStep step;
        SheetSize sizeAfter;
        int rotation; // from 90 degrees
        Alignment alignment;
        FoldConvention told;
    } cases[] = {
        {Din, 0, {4800, 3400}, 14400, DinA4, {3400, 4800}, 0, BottomRight, Din},
        {Din, 1, {4800, 3400}, 14400, DinAfnorAuto, {3400, 4800}, 0, TopRight, Din},
        {Din, 0, {9354, 15000}, 14400, DinAfnorRollOver, {13228, 16004}, 270, TopRight, Afnor},
        {Din, 0, {9354, 15000}, 13227, DinAfnorRollOver, {9354, 15000}, 270, TopRight, Afnor},
        {Afnor, 0, {13300, 18800}, 14400, AfnorA0, {13300, 18800}, 270, TopLeft, Afnor},
        {Afnor, 0, {14000, 9000}, 14400, DinAfnorAuto, {9000, 14000}, 0, TopRight, Din},
        {Kjelmar, 1, {9354, 6614}, 14400, KjelmarPortrait, {6614, 9354}, 0, BottomRight, Kjelmar},
        {Kjelmar, 0, {9354, 6614}, 14400, KjelmarAuto, {6614, 9354}, 180, TopLeft, Kjelmar},
        {Kjelmar, 0, {14000, 15000}, 14400, KjelmarRollOver, {14000, 16004}, 90, BottomLeft, Afnor},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(&c - cases);
        records::Image drawing = Drawing(c.size, 90);
        const auto& member = drawing.AddMember(std::make_unique<records::Image>(drawing));
        SheetSize size = c.size;
        const auto result = OrientForFolding(
            drawing, size, {1, static_cast<int>(c.convention), c.portrait}, {c.widest, c.widest});
        ASSERT_TRUE(result);
        EXPECT_EQ(result->step, c.step);
        EXPECT_EQ(result->folderConvention, c.told);
        EXPECT_EQ(size, c.sizeAfter);
        for (const records::Image* image : {&std::as_const(drawing), &member}) {
            EXPECT_EQ(image->Rotation(), c.rotation);
            EXPECT_EQ(image->Alignment, c.alignment);
        }
    }
}

// Here the offsets counted from the extents are -80 and 70.
TEST(FoldOffsets, FollowTheRuleOfTheSheet)
{
    using enum FoldConvention;
    constexpr auto Kjelmar180 = [](records::StoredImage& drawing, const FoldedSheet&) {
        RotateOffsets180(drawing);
    };
    const struct {
        void (*correct)(records::StoredImage&, const FoldedSheet&);
        int rotation;
        FoldedSheet sheet;
        std::pair<int, int> offsets;
    } cases[] = {
        {Kjelmar180, 0, {{Kjelmar}, {6614, 6624}}, {70, -80}},
        {Kjelmar180, 0, {{Kjelmar}, {6614, 9354}}, {80, -70}},
        {RotateOffsetsForRoll, 270, {{Din}, {6614, 9354}}, {-100, 50}},
        {RotateOffsetsForRoll, 180, {{Din}, {6614, 9354}}, {-80, 70}},
        {RotateOffsetsForRoll,
         270,
         {{.convention = Afnor, .rollOver = true}, {6614, 14032}, 14400},
         {50, 468}},
        {CorrectFoldRotation, 180, {{.convention = Afnor, .a0 = true}, {18724, 14400}}, {-70, -80}},
        {CorrectFoldRotation,
         0,
         {{.convention = Afnor, .automatic = true}, {6614, 9354}, 9376},
         {80, 70}},
        {CorrectFoldRotation, 90, {{Kjelmar}, {14032, 6612}, 14400, 270}, {70, -80}},
        {CorrectFoldRotation,
         0,
         {{.convention = Din, .shortSheet = true}, {13244, 9354}, 13248, 90},
         {50, -100}},
        {CorrectSmallSheetOffsets, 270, {{Din}, {3307, 4677}}, {100, -50}},
        {CorrectSmallSheetOffsets,
         270,
         {{.convention = Din, .shortSheet = true, .at270 = true}, {3307, 4677}},
         {50, -100}},
    };
    for (const auto& c : cases) {
        records::Image drawing = Drawing(c.sheet.size, c.rotation);
        c.correct(drawing, c.sheet);
        EXPECT_EQ(std::pair(drawing.XOffset, drawing.YOffset), c.offsets) << "case " << &c - cases;
    }
}

} // namespace
} // namespace graphics
