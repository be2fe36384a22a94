#include "graphics/output/channel/channel.h"
#include "graphics/output/forms/raster_headers.h"
#include "graphics/output/plot/hpgl_writer.h"
#include "graphics/output/plot/postscript_writer.h"
#include "pictures.h"
#include "support/shell.h"

#include <gmock/gmock.h>

namespace graphics {
namespace {

using testing::HasSubstr;
using testing::Not;

int Count(std::string_view text, std::string_view part)
{
    int count = 0;
    for (std::size_t at = 0; (at = text.find(part, at)) != text.npos; ++at)
        ++count;
    return count;
}

Mask Stripes(int period)
{
    Mask mask;
    for (int y = 0; y < Mask::Size; ++y) {
        for (int x = 0; x < Mask::Size; ++x)
            mask.SetInk(x, y, x % period < period / 2);
    }
    return mask;
}

std::vector<PathPoint> Box(int left, int top, int right, int bottom)
{
    return {{{left, top}, true}, {{right, top}}, {{right, bottom}}, {{left, bottom}}};
}

std::string HpglPage(const PlotPage& page, const HpglOptions& options, auto draw)
{
    MemoryChannel out;
    HpglWriter writer(out, options);
    writer.BeginPage(page);
    draw(writer);
    writer.EndPage();
    return std::string(platform::AsText(out.View()));
}

TEST(HpglWriter, WritesTheStreamThatPlottersKnow)
{
    EXPECT_EQ(HpglPage({400, 7200, 11000}, {.sendAsRtl = true}, [](auto&) {}),
              "\033%0BBP;IN;PS27940,18288;RO270;PG;");

    const std::string stream = HpglPage({1016, 500, 400}, {.xAdjust = 10}, [](HpglWriter& writer) {
        const DevicePen pen{.number = 3,
                            .shownColour = 0x0080FF,
                            .width = 900,
                            .end = LineEnd::Square,
                            .fromPenSet = true};
        writer.SelectPen(pen);
        writer.Polyline(std::vector<PathPoint>{{{410, 0}, true}, {{412, 32}}});
        writer.SelectPen(pen);
        writer.Dot({10, 20});
        writer.SelectPen({.number = 3,
                          .shownColour = 0x0080FF,
                          .width = 10,
                          .end = LineEnd::Flat,
                          .transparency = records::PenTransparency::Opaque,
                          .fromPenSet = true});
        writer.FillPolygon(
            std::vector<PathPoint>{{{510, 0}, true}, {{510, 1}}, {{510, 2}, true}, {{510, 3}}});
    });
    EXPECT_EQ(stream, "\033%0BBP;IN;PP1;MC1;TR0;RO;NP256;PS400,500"
                      "LA1,2PC3,255,128,0;SP3MC1;PW9.95,3;PE=<G\xC2\xBF\xC2?\xC0;"
                      "SP3PUPA500,20;PDPU"
                      "LA1,1SP3MC0;PW0.25,3;PUPA0,0;FT1;PM0PE=<\xBF\xBF\xBF\xC1\xBF\xC2;"
                      "PM1PE<\xBF\xC3\xBF\xC1;PM2FPPG;");
}

TEST(HpglWriter, PatternsAreSentOnceForEachPenAndEndWithTheirUse)
{
    const auto draw = [](HpglWriter& writer) {
        for (const int number : {4, 4, 5}) {
            writer.SelectPen(
                {.number = number, .lineScreen = {{20, Stripes(4)}}, .fill = {{21, Stripes(64)}}});
            writer.Polyline(Box(0, 0, 9, 9));
            writer.FillPolygon(Box(0, 0, 9, 9));
        }
        writer.SelectPen({.number = 5});
    };
    const std::string stream = HpglPage({400, 100, 100}, {}, draw);
    EXPECT_EQ(Count(stream, "RF3,16,16,4,4,0,0,"), 1);
    EXPECT_EQ(Count(stream, "RF3,16,16,5,5,0,0,"), 1);
    EXPECT_EQ(Count(stream, "RF2,64,64,"), 2);
    EXPECT_THAT(stream, testing::EndsWith("SV0SP5PG;"));
    EXPECT_THAT(HpglPage({400, 100, 100}, {.lines = {.solid = true}}, draw), Not(HasSubstr("SV")));
}

TEST(HpglWriter, EachGroup4BlockIsAPictureOfItsOwn)
{
    const auto picture = test::AwkwardPicture(333, 300);
    const std::string stream =
        HpglPage({400, 333, 300}, {.rtlGroup4 = true}, [&](HpglWriter& writer) {
            test::InBands(picture.Head(), [&](const auto& band) { writer.WriteBand(band); });
        });
    int blocks = 0;
    for (std::size_t at = 0; (at = stream.find("\033*r333s", at)) != stream.npos; ++blocks) {
        int rows = 0, size = 0, used = 0;
        ASSERT_EQ(std::sscanf(&stream[at], "\033*r333s%dT\033&a1N\033*r1A\033*b8m%dW%n", &rows,
                              &size, &used),
                  2);
        const std::string data = stream.substr(at + used + 4, size - 4);
        const platform::Bytes header =
            EncodeTiffHeader({.width = 333, .length = rows, .resolution = 400}, size - 4);
        test::WriteScratch(fmt::format("block{:02}.tif", blocks),
                           std::string(platform::AsText(header)) + data);
        at += used + size;
    }
    EXPECT_GT(blocks, 2);
    EXPECT_EQ(Count(stream, "\033*rC\033*rC\033%0A"), blocks - 1);
    // The first block begins at the pen, which stands on the page's first column, so it lands
    // where the vectors have their origin whatever width the reader takes for the page; each later
    // block keeps the raster cursor and goes on below the one before.
    EXPECT_THAT(stream, testing::StartsWith("\033%0BBP;IN;PP1;MC1;TR0;RO;NP256;PS762,845"
                                            "PC1,0,0,0;SP1;PU845,0;\033%1A\033*t400R\033*r333s"));
    // The shop's horizontal adjustment moves the vectors against the raster, never the raster's
    // start with them.
    const std::string adjusted =
        HpglPage({400, 333, 300}, {.rtlGroup4 = true, .xAdjust = 1}, [&](HpglWriter& writer) {
            test::InBands(picture.Head(), [&](const auto& band) { writer.WriteBand(band); });
        });
    EXPECT_THAT(adjusted, HasSubstr("SP1;PU845,0;\033%1A\033*t400R"));
    EXPECT_THAT(stream, testing::EndsWith("\033*rC\033*rC\033%0BPG;"));
    test::Shell("convert block*.tif -append whole.pbm");
    EXPECT_EQ(test::DifferingPixels(test::SavePbm(picture.Head(), "source.pbm"),
                                    test::Scratch("whole.pbm")),
              0);
}

TEST(PostScriptWriter, GhostscriptPrintsEveryPageAtItsSizeWithItsPens)
{
    const auto picture = test::AwkwardPicture(1000, 600);
    const auto source = test::SavePbm(picture.Head(), "source.pbm");
    for (const bool file : {true, false}) {
        const auto out = OpenFileChannel(test::Scratch("out.ps"));
        PostScriptWriter writer(
            *out, {.printer = file ? std::nullopt : std::optional(PrinterRequests{.duplex = true})},
            3, "a\nquit\n");
        for (const int length : {400, 400, 600}) {
            writer.BeginPage({400, 1000, length});
            writer.SelectPen({.shownColour = 0x0000FF,
                              .width = 30,
                              .fromPenSet = true,
                              .fill = {{20, Stripes(16)}}});
            if (length == 400) {
                writer.Polyline(std::vector<PathPoint>{{{50, 50}, true}, {{400, 50}}});
                writer.FillPolygon(Box(500, 100, 900, 300));
            } else {
                test::InBands(picture.Head(), [&](const auto& band) { writer.WriteBand(band); });
            }
            writer.EndPage();
        }
        writer.EndDocument();
        out->Finish();

        EXPECT_EQ(test::Shell("gs -q -sDEVICE=ppmraw -r400 -o page%d.ppm out.ps"), "");
        EXPECT_EQ(
            test::Shell("identify -format '%w %h %[pixel:p{40,60}] %[pixel:p{40,70}]' page1.ppm"),
            "1000 400 srgb(255,0,0) srgb(255,255,255)");
        const double tone = std::stod(
            test::Shell("convert page1.ppm -crop 400x200+500+100 -format '%[fx:mean.g]' info:"));
        EXPECT_NEAR(tone, 0.5, 0.1);
        EXPECT_EQ(test::DifferingPixels(test::Scratch("page1.ppm"), test::Scratch("page2.ppm")), 0);
        EXPECT_EQ(test::DifferingPixels(source, test::Scratch("page3.ppm")), 0);

        const std::string text = test::Slurp(test::Scratch("out.ps"));
        EXPECT_EQ(Count(text, "%%EndComment\n"), 2);
        EXPECT_EQ(Count(text, "> def"), 1);
        EXPECT_EQ(Count(text, "/Duplex true \n/Tumble false\n"), file ? 0 : 1);
    }
}

TEST(PostScriptWriter, BandsReadBackPixelForPixelInEitherCoding)
{
    // Wide enough for the Group 4 coder to code on several threads.
    const auto picture = test::AwkwardPicture(2400, 300);
    const auto source = test::SavePbm(picture.Head(), "source.pbm");
    struct Case {
        Compression chosen;
        std::string_view filter;
    };
    for (const auto& [chosen, filter] : {Case{Compression::PackBits, "/RunLengthDecode filter"},
                                         Case{Compression::Group4, "/CCITTFaxDecode filter"},
                                         Case{Compression::Cals, "/CCITTFaxDecode filter"}}) {
        MemoryChannel out;
        PostScriptWriter writer(out, {.bands = chosen}, 1, "bands");
        writer.BeginPage({400, 2400, 300});
        test::InBands(picture.Head(), [&](const auto& band) { writer.WriteBand(band); });
        writer.EndPage();
        writer.EndDocument();
        const std::string text(platform::AsText(out.View()));
        EXPECT_EQ(Count(text, filter), Count(text, "imagemask\n")) << filter;
        test::WriteScratch("bands.ps", text);
        EXPECT_EQ(test::Shell("gs -q -dSAFER -sDEVICE=pbmraw -r400 -o page.pbm bands.ps"), "");
        EXPECT_EQ(test::DifferingPixels(source, test::Scratch("page.pbm")), 0) << filter;
    }
}

} // namespace
} // namespace graphics
