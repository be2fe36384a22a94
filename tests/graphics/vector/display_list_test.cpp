#include "../raster/page.h"
#include "graphics/vector/display_list.h"
#include "platform/error.h"
#include "support/full_disk.h"

#include <gmock/gmock.h>

#include <random>

namespace graphics {
namespace {

struct BlackBox final : BandPicture {
    explicit BlackBox(const Rect& box) : box(box) {}
    Rect Bounds() const override { return box; }
    void Draw(const Canvas& canvas) const override { canvas.FillRect(box, {}); }
    Rect box;
};

/// Short and long lines, both kinds of area, pictures among them and a style for each, taller than
/// many strips.
void Draw(DisplayList& list, int width, int height)
{
    std::mt19937 random(7);
    const auto between = [&](int low, int high) {
        return low + static_cast<int>(random() % static_cast<unsigned>(high - low));
    };
    const Mask* const white = list.Keep(Mask{});
    const DisplayList::StyleId styles[] = {
        list.AddStyle({.stroke = {.width = 1}}),
        list.AddStyle({.stroke = {.width = 9, .end = LineEnd::Square}}),
        list.AddStyle({.stroke = {.width = 3, .ink = {.mask = white, .opaque = true}},
                       .rule = FillRule::EvenOdd}),
    };
    for (int i = 0; i < 3000; ++i) {
        const DisplayList::StyleId style = styles[between(0, 3)];
        const Point at{between(-20, width + 20), between(-20, height + 20)};
        const int reach = i % 5 == 0 ? 300 : 60;
        const auto near = [&] {
            return Point{at.x + between(-reach, reach), at.y + between(-reach, reach)};
        };
        if (i % 11 == 0) {
            const Point b = near(), c = near();
            list.AddConvexPolygon(std::vector<PathPoint>{{at}, {b}, {c}}, style);
        } else if (i % 13 == 0) {
            list.AddPolygon(std::vector<PathPoint>{{at}, {near()}, {near()}, {near()}, {near()}},
                            style);
        } else if (i % 500 == 0) {
            list.AddPicture(std::make_unique<BlackBox>(Rect{at.x, at.y, at.x + 40, at.y + 90}));
        } else {
            list.AddLine(at, near(), style);
        }
    }
}

TEST(DisplayList, ShapesMovedToTheScratchFileDrawTheSame)
{
    constexpr int Width = 500, Height = 2000;
    DisplayList held({0, 0, Width, Height});
    DisplayList spilled({0, 0, Width, Height}, 4096);
    DisplayList finished({0, 0, Width, Height}, 4096);
    for (DisplayList* list : {&held, &spilled, &finished})
        Draw(*list, Width, Height);
    held.Finish();
    finished.Finish();
    EXPECT_FALSE(held.Spilled());
    EXPECT_TRUE(spilled.Spilled());

    TestPage expected(Width, Height);
    held.Render(expected.Whole());
    EXPECT_GT(expected.InkCount(), Width * Height / 10);
    for (const DisplayList* list : {&spilled, &finished}) {
        for (const int rows : {Height, 1000, 77}) {
            TestPage page(Width, Height);
            for (int top = 0; top < Height; top += rows)
                list->Render(page.Band(top, rows));
            EXPECT_TRUE(page == expected) << rows << " rows";
        }
    }
}

TEST(DisplayList, AScratchFileThatCannotBeWrittenFailsTheList)
{
    const auto failsWriting =
        testing::ThrowsMessage<platform::Error>(testing::HasSubstr("(shapes of the page)"));
    DisplayList list({0, 0, 500, 2000}, 4096);
    {
        const test::FullDisk full(1);
        EXPECT_THAT([&] { Draw(list, 500, 2000); }, failsWriting);
    }
    DisplayList spilled({0, 0, 500, 2000}, 4096);
    Draw(spilled, 500, 2000);
    spilled.AddLine({0, 0}, {400, 1999}, {});
    const test::FullDisk full(1);
    EXPECT_THAT([&] { spilled.Finish(); }, failsWriting);
}

} // namespace
} // namespace graphics
