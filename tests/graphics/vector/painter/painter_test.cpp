#include "../sketch.h"
#include "graphics/pens/patterns.h"
#include "graphics/vector/device_renderer.h"
#include "graphics/vector/painter/painter_sink.h"
#include "graphics/vector/painter/pattern_brush.h"

#include <gtest/gtest.h>

namespace graphics {
namespace {

using records::PenTransparency;

QImage Paint(Sketch& sketch, const QColor& paper = Qt::white)
{
    QImage picture(sketch.scene.extents.right, sketch.scene.extents.bottom, QImage::Format_RGB32);
    picture.fill(paper);
    PainterSink sink(picture);
    RenderJUVToDC(sketch.Scene(), {}, sink);
    return picture;
}

TEST(Painter, AgreesWithTheBandsInPositionAndEnds)
{
    for (const std::uint32_t flags : {0x0, 0x8, 0x2000, 0x2008, 0x1000, 0x1008, 0x3000, 0x3008}) {
        for (int shape = 0; shape < 5; ++shape) {
            Sketch sketch(128, 128);
            sketch.scene.transform.placement.flags = flags;
            sketch.scene.screenedLines = true;
            sketch.SelectPen(std::uint16_t(1 + shape));
            sketch.SetAllPenWidths(shape == 3 ? 1 : 15);
            if (shape == 4)
                sketch.Box({20, 30, 50, 100});
            else
                sketch.Line({20, 30}, {90, shape == 3 ? 55 : 30});

            const QImage picture = Paint(sketch);
            TestPage painted(128, 128);
            for (int i = 0; i < 128 * 128; ++i) {
                if (picture.pixel(i % 128, i / 128) == qRgb(0, 0, 0))
                    painted.Whole().FillSpan(i / 128, i % 128, i % 128 + 1, {});
            }
            const Rect ours = painted.InkBox();
            const Rect bands = sketch.Render().InkBox();
            EXPECT_TRUE(ours.Intersected(bands.Grown(1)) == ours &&
                        bands.Intersected(ours.Grown(1)) == bands)
                << flags << ", shape " << shape << ": " << testing::PrintToString(ours);
        }
    }
}

TEST(Painter, MergesAsThePenSays)
{
    const struct {
        PenTransparency mode;
        bool negative;
        QRgb expected;
    } cases[] = {
        {PenTransparency::Transparent, false, 0xFF00FF00},
        {PenTransparency::Transparent, true, 0xFFFFFFFF},
        {PenTransparency::Opaque, false, 0xFFFFFF00},
        {PenTransparency::ExclusiveOr, false, 0xFF00FF00},
        {PenTransparency::ExclusiveOr, true, 0xFFFF00FF},
    };
    for (const auto& c : cases) {
        for (const int width : {1, 9}) {
            Sketch sketch(32, 32);
            sketch.scene.pens.pens[1] = {
                .colour = 0x00FFFF, .width = width, .transparency = c.mode};
            sketch.scene.screenedLines = true;
            sketch.scene.negative = c.negative;
            sketch.Line({0, 16}, {16, 16});
            sketch.DrawTo(300, 16);
            EXPECT_EQ(Paint(sketch, Qt::cyan).pixel(16, 16), c.expected)
                << &c - cases << ", " << width;
        }
    }
}

TEST(Painter, PatternsShowInLinesFillsAndSwatches)
{
    const records::FillPattern& bricks = BuiltInPatterns().Patterns[110];
    Sketch sketch(100, 60);
    sketch.scene.screenedLines = true;
    sketch.scene.pens.pens[2] = {.width = 30, .pattern = 110};
    sketch.SetFillPattern(16 + 110, 0);
    sketch.Box({0, 0, 100, 30});
    sketch.SelectPen(2);
    sketch.Line({0, 45}, {100, 45});
    const QImage picture = Paint(sketch);

    QImage swatch(110, 70, QImage::Format_RGB32);
    QPainter painter(&swatch);
    DrawPatternFill(painter, {3, 5, 100, 60}, Qt::yellow, bricks);

    for (const int y : {0, 1, 4, 5, 40, 41, 44, 45}) {
        for (int x = 0; x < 100; ++x) {
            ASSERT_EQ(picture.pixelColor(x, y) == Qt::black, bricks.Ink(x, y)) << x << ", " << y;
            ASSERT_EQ(swatch.pixelColor(x + 3, y + 5) != Qt::yellow, bricks.Ink(x, y))
                << x << ", " << y;
        }
    }
}

} // namespace
} // namespace graphics
