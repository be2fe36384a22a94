#include "../raster/page.h"
#include "graphics/vector/display_list.h"
#include "graphics/vector/list_feed.h"
#include "platform/error.h"
#include "platform/files.h"
#include "platform/station.h"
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
/// many strips; into a list or through a feed.
template <class Target>
void Draw(Target& list, int width, int height, int shapes = 3000)
{
    std::mt19937 random(7);
    const auto between = [&](int low, int high) {
        return low + static_cast<int>(random() % static_cast<unsigned>(high - low));
    };
    const Mask* const white = list.Keep(Mask{});
    const typename Target::StyleId styles[] = {
        list.AddStyle({.stroke = {.width = 1}}),
        list.AddStyle({.stroke = {.width = 9, .end = LineEnd::Square}}),
        list.AddStyle({.stroke = {.width = 3, .ink = {.mask = white, .opaque = true}},
                       .rule = FillRule::EvenOdd}),
    };
    for (int i = 0; i < shapes; ++i) {
        const typename Target::StyleId style = styles[between(0, 3)];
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

TEST(ListFeed, FillsTheListThatItsCallsWouldAndPassesOnAFailure)
{
    constexpr int Width = 500, Height = 2000, Shapes = 30'000;
    for (const std::size_t mostHeld : {DisplayList::MostHeldBytes, std::size_t{65536}}) {
        DisplayList direct({0, 0, Width, Height}, mostHeld);
        DisplayList fed({0, 0, Width, Height}, mostHeld);
        Draw(direct, Width, Height, Shapes);
        {
            ListFeed feed(fed);
            Draw(feed, Width, Height, Shapes);
            feed.Finish();
        }
        EXPECT_EQ(fed.Spilled(), direct.Spilled());
        TestPage expected(Width, Height), page(Width, Height);
        direct.Render(expected.Whole());
        fed.Render(page.Whole());
        EXPECT_TRUE(page == expected) << mostHeld;
    }

    // The shapes cannot go on to a scratch file: the list is not whole, and the feed says so.
    const std::string temporary = platform::StationFolder() + "/temp";
    platform::RemoveTree(temporary);
    platform::ReplaceFile(temporary, "no folder");
    DisplayList list({0, 0, Width, Height}, 4096);
    ListFeed feed(list);
    EXPECT_THROW(
        {
            Draw(feed, Width, Height, Shapes);
            feed.Finish();
        },
        platform::Error);
}

} // namespace
} // namespace graphics
