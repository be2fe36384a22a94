#include "graphics/pens/pen_table.h"
#include "imaging/rasterdecode/raster_info.h"
#include "imaging/vectorcode/raster_block.h"
#include "platform/error.h"
#include "samples.h"

#include <gtest/gtest.h>

namespace graphics {
namespace {

using imaging::RasterBlockHead;
using imaging::RasterRowRecord;
using Bytes = std::vector<std::uint8_t>;

constexpr std::uint32_t Grey = 5;

RasterBlockHead HeadOf(int width, int height, int x = 0, int y = 0)
{
    RasterBlockHead head;
    head.sourceWidth = width;
    head.sourceHeight = height;
    head.x = x;
    head.y = y;
    head.resolution = 400;
    return head;
}

Bytes Records(const std::vector<std::pair<std::uint32_t, Bytes>>& rows)
{
    Bytes stored;
    for (const auto& [mode, data] : rows)
        imaging::AppendRasterRow(stored, {mode, data});
    return stored;
}

records::Image WithBlock(const RasterBlockHead& head, const Bytes& rows, Point size = {600, 600})
{
    imaging::Encoder code(400, "block", 0);
    code.IncludeInExtents(0, 0);
    code.IncludeInExtents(size.x, size.y);
    code.RasterInfo(imaging::StoreRasterBlockHead(head), rows);
    return Opened(code.Finish());
}

TEST(RasterBlock, LiesAsItsHeadSays)
{
    // Only pixels 8 to 15 of row 1 are ink.
    const Bytes rows = Records({{0, {0, 0}}, {0, {0x00, 0xFF}}});
    const struct {
        int direction, orientation;
        Rect expected;
    } cases[] = {{0, 0, {101, 384, 102, 392}},
                 {2, 0, {98, 384, 99, 392}},
                 {1, 0, {98, 408, 99, 416}},
                 {0, 1, {84, 398, 92, 399}},
                 {2, 1, {84, 401, 92, 402}}};
    for (const auto& each : cases) {
        RasterBlockHead head = HeadOf(16, 2, 100, 200);
        head.rowDirection = static_cast<std::uint8_t>(each.direction);
        head.orientation = static_cast<std::uint8_t>(each.orientation);
        EXPECT_EQ(InkBounds(Print(WithBlock(head, rows))), each.expected) << &each - cases;
    }

    RasterBlockHead coarse = HeadOf(16, 2, 100, 50);
    coarse.resolution = 100;
    coarse.targetHeight = 4;
    EXPECT_EQ(InkBounds(Print(WithBlock(coarse, rows))), (Rect{408, 272, 416, 336}));
    EXPECT_EQ(InkBounds(Print(WithBlock(HeadOf(8, 2), Records({{7, {1}}, {0, {0xFF}}})))),
              (Rect{0, 592, 1, 600}));
}

TEST(RasterBlock, OfGroup4RowsTurnsWithItsDrawing)
{
    const std::string tiff = test::Slurp(MakeFigureTiff());
    const auto info = imaging::ReadTiffInfo(platform::AsBytes(tiff)).value();
    Bytes coded{0, 0, 0, 203};
    std::ranges::copy(info.data.subspan(info.offsets.at(0), info.byteCounts.at(0)),
                      std::back_inserter(coded));

    for (int variant = 0; variant < 8; ++variant) {
        records::Image drawing = WithBlock(HeadOf(203, 131), Records({{3, coded}}), {131, 203});
        Turn(drawing, variant % 4 * 90, variant >= 4);
        test::Shell(fmt::format("convert figure.pbm -rotate -90 {} -rotate -{} expected.pbm",
                                drawing.Mirror ? "-flop" : "", drawing.Rotation()));
        EXPECT_EQ(
            test::DifferingPixels(SavePbm(Print(drawing, {.rows = 33}), "out.pbm"), "expected.pbm"),
            0)
            << variant;
    }
}

TEST(RasterBlock, KeepsTheToneOfGreysUnderBothDithers)
{
    const Bytes greys{0, 64, 128, 192, 255};
    RasterBlockHead head = HeadOf(5, 1);
    head.targetWidth = 5 * 64;
    head.targetHeight = 64;
    const records::Image drawing = WithBlock(head, Records({{Grey, greys}}), {64, 5 * 64});

    std::vector<records::BandBitmap> sheets;
    for (const bool diffuse : {false, true}) {
        PageOptions options;
        options.adjustPens = [&](const records::Image&, PenTable& pens) {
            SetBits(pens.options, records::PenMapping::OptionB, diffuse);
        };
        const auto& sheet = sheets.emplace_back(Print(drawing, {}, options));
        for (int step = 0; step < 5; ++step) {
            const auto ink = InkOf(sheet, {0, (4 - step) * 64, 64, (5 - step) * 64}).size();
            EXPECT_NEAR(ink / 4096.0, 1 - greys[step] / 255.0, step % 4 == 0 ? 0 : 0.02) << step;
        }
        EXPECT_TRUE(SameBits(sheet, Print(drawing, {.rows = 9}, options)));
    }
    EXPECT_FALSE(SameBits(sheets[0], sheets[1]));
}

TEST(RasterBlock, UnpacksCompressedBilevelAndSolidRows)
{
    const auto sheet = Print(WithBlock(
        HeadOf(400, 3),
        Records({{Grey | RasterRowRecord::Compressed, {0b110, 255, 2, 255, 255, 0x2B, 0x01, 0}},
                 {Grey | RasterRowRecord::Bilevel, {0, 9, 9, 0}},
                 {Grey | RasterRowRecord::Solid, {}}})));
    const auto column = [&](int x) { return BoundsOf(InkOf(sheet, {x, 0, x + 1, 600})); };
    EXPECT_EQ(column(0), (Rect{0, 296, 0, 595}));
    EXPECT_EQ(column(1), (Rect{1, 597, 1, 598}));
    EXPECT_EQ(column(2), (Rect{2, 200, 2, 599}));
}

TEST(RasterBlock, ThatIsDamagedFailsThePage)
{
    const Bytes good = Records({{0, {0xFF}}, {0, {0xFF, 0}}});
    RasterBlockHead noResolution = HeadOf(8, 2);
    noResolution.resolution = 0;
    const std::pair<RasterBlockHead, Bytes> cases[] = {
        {noResolution, good},
        {HeadOf(0, 2), good},
        {HeadOf(8, 2), Bytes(good.begin(), good.end() - 1)},
        {HeadOf(8, 1), Records({{3, {0, 0}}})},
        {HeadOf(8, 1), Records({{3, {0, 0, 0, 8, 0x03, 0xC0, 0x55}}})},
        {HeadOf(8, 1), Records({{Grey | RasterRowRecord::Compressed, {1, 255, 3}}})},
    };
    for (const auto& each : cases)
        EXPECT_THROW(Print(WithBlock(each.first, each.second)), platform::FormatError)
            << &each - cases;
}

} // namespace
} // namespace graphics
