#include "graphics/drawing/preview.h"
#include "samples.h"

#include <gtest/gtest.h>

namespace graphics {
namespace {

using records::Image;
using Codes = std::vector<std::uint8_t>;

TEST(GreyRaster, CountsTheWhitePixelsOfEachBlock)
{
    const records::BandBitmap bitmap(12, 4);
    for (int y = 0; y < 4; ++y) {
        bitmap.Head().Row(y)[0] = 0xF0;
        bitmap.Head().Row(y)[1] = y == 0 ? 0x7F : 0x1F;
    }
    EXPECT_EQ(Convert4x4to8(bitmap.Head(), 16).codes, (Codes{31, 16, 22}));
    EXPECT_EQ(Convert4x4(bitmap.Head()), (Codes{0xF0, 0x6F, 0xFF, 0xFF}));
}

TEST(GreyRaster, MergesOverlaysByDarknessAndClass)
{
    GreyRaster base{11, 1, {2, 15, 9, 31, 1, 17, 33, 1, 17, 52, 2}};
    MergeOverlayRaster(base, {11, 1, {31, 18, 26, 12, 2, 18, 34, 17, 33, 50, 53}});
    EXPECT_EQ(base.codes, (Codes{2, 18, 9, 12, 4, 49, 50, 49, 51, 50, 53}));

    EXPECT_EQ(GreyCodeColour(1, false), 0x202020U);
    EXPECT_EQ(GreyCodeColour(17, false), 0x080CFFU);
    EXPECT_EQ(GreyCodeColour(51, false), 0x005050U);
    EXPECT_EQ(GreyCodeColour(0, true), White);
    EXPECT_EQ(GreyCodeColour(17, true), Black);
}

TEST(Preview, ShowsTheViewInGreysWithMembersInTheirColour)
{
    Image drawing = DrawingOfFile(MakeFigureTiff());
    drawing.RenderScale = 0.25;
    const View view{60, 40, {5, 3}};
    const GreyRaster alone = RenderGreyWithMembers(drawing, view);
    EXPECT_EQ(alone.At(5 + 40, 3 + 25), 0) << "inside the disc";
    EXPECT_EQ(alone.At(5 + 40, 3 + 2), GreyCode::Paper);
    EXPECT_GT(std::set(alone.codes.begin(), alone.codes.end()).size(), 8U);

    Image& member = drawing.AddMember(std::make_unique<Image>(drawing.CopyAlone()));
    member.OverlayType = 1;
    EXPECT_EQ(RenderGreyWithMembers(drawing, view).At(5 + 40, 3 + 25), 49);
}

TEST(Preview, FadesTheDrawingBeneathAMember)
{
    Image drawing = DrawingOfFile(MakeFigureTiff());
    const Image& member = drawing.AddMember(std::make_unique<Image>(VectorFigure()));
    const auto inkInDisc = [&](Underlay underlay) {
        return InkOf(RenderOverlayImage(member, underlay, PaperView(drawing)), {150, 90, 160, 100})
            .size();
    };
    EXPECT_EQ(inkInDisc(Underlay::None), 0U);
    EXPECT_EQ(inkInDisc(Underlay::Faded), 50U);
    EXPECT_EQ(inkInDisc(Underlay::Full), 100U);
}

TEST(Preview, RendersAgainOnlyAfterAChange)
{
    Image drawing = VectorFigure();
    int renderings = 0;
    PageOptions options;
    options.adjustPens = [&](const Image&, PenTable&) { ++renderings; };
    RenderCache cache;
    View view = PaperView(drawing);
    const auto rendersAgain = [&] {
        const int before = renderings;
        cache.Bitmap(drawing, view, options);
        return renderings != before;
    };

    EXPECT_TRUE(rendersAgain());
    EXPECT_FALSE(rendersAgain());
    view.paperOrigin.x = -10;
    EXPECT_TRUE(rendersAgain());
    drawing.Mirror = 1;
    EXPECT_TRUE(rendersAgain());
    drawing.Close();
    EXPECT_TRUE(rendersAgain());
}

} // namespace
} // namespace graphics
