#include "plot.h"

#include "platform/error.h"
#include "platform/module.h"
#include "plugins/ccplot/interpreter.h"
#include "support/folders.h"
#include "support/recording_sink.h"
#include "support/shell.h"

#include <gmock/gmock.h>

namespace plugins::calcomp {
namespace {

using test::Plot;

constexpr Framing Plain = {.endOfRecord = '\r', .sync = 2};

/// Writes the values of a plot, and frames them as records.
struct Tape {
    explicit Tape(int base = 64) : radix(base) { Put({7, radix - 1}); }

    Tape& Put(std::initializer_list<int> list)
    {
        values.insert(values.end(), list);
        return *this;
    }

    Tape& Digits(int number, int count)
    {
        if (count == 0)
            return *this;
        return Digits(number / radix, count - 1).Put({number % radix});
    }

    Tape& Pair(int x, int y)
    {
        return Put({16 + (x < 0) + 2 * (y < 0)}).Digits(std::abs(x), 3).Digits(std::abs(y), 3);
    }

    std::string Framed(Framing framing) const
    {
        const std::string sync(framing.doubleSync ? 2 : 1, static_cast<char>(framing.sync));
        std::string file = "heading" + sync + "!";
        for (std::size_t i = 0; i < values.size();) {
            file += sync + ' ';
            for (const auto end = std::min(i + 7, values.size()); i < end; ++i)
                file += static_cast<char>(values[i] + ' ');
            file += fmt::format("{}{}\n", framing.lookAhead ? "Q" : "",
                                static_cast<char>(framing.endOfRecord));
        }
        return file;
    }

    Plot Convert(Framing framing = Plain) const
    {
        return Plot(Interpret({platform::AsBytes(Framed(framing)), "test", 400, framing}));
    }

    int radix;
    std::vector<int> values;
};

/// A circle, an arc, a dashed line and a filled triangle.
Tape Figure(int radix)
{
    Tape tape(radix);
    tape.Put({14, 35}).Digits(1, 3).Digits(0, 6).Digits(255, 2);
    tape.Pair(200, 100).Put({12, 4}).Pair(-80, 0);
    tape.Pair(200, 0).Put({12, 1}).Pair(-80, 0).Pair(0, 80);
    tape.Pair(-300, 70).Put({13, 2}).Pair(-40, 20).Put({2}).Pair(400, 0).Put({3, 13, 1});
    tape.Pair(-300, 50).Put({14, 33}).Digits(1, 3).Put({0, 2}).Pair(100, 0).Pair(-50, 80);
    return tape;
}

TEST(Calcomp, AFigureAgreesWithGhostscriptInEveryFraming)
{
    const Plot plot = Figure(64).Convert();
    plot.Print("ours.pbm", 450, 400);
    test::WriteScratch("same.ps", R"(72 400 div dup scale 4 setlinewidth 1 setlinecap
        120 100 80 0 360 arc stroke 320 100 80 0 90 arc stroke
        [40 20] 0 setdash 20 250 moveto 420 250 lineto stroke
        120 300 moveto 220 300 lineto 170 380 lineto fill showpage)");
    test::Shell("gs -q -sDEVICE=pbmraw -r400 -g450x400 -o theirs.pbm same.ps");
    EXPECT_EQ(test::StrayPixels("ours.pbm", "theirs.pbm", 3), 0);

    for (const Framing framing :
         {Framing{3, 2, true, false}, Framing{'\r', 22, false, true}, Plain})
        EXPECT_EQ(Figure(32).Convert(framing).stream, plot.stream);
}

TEST(Calcomp, EachOpcodeHasItsDigitsAndSigns)
{
    const std::string xDigits = "333322221111033002200110222211113333333311112222";
    const std::string yDigits = "333322221111300320021001333333332222111122221111";
    for (int opcode = 16; opcode < 64; ++opcode) {
        const int xCount = xDigits[opcode - 16] - '0';
        const int yCount = yDigits[opcode - 16] - '0';
        const int x = xCount ? 3 << 6 * (xCount - 1) : 0;
        const int y = yCount ? 5 << 6 * (yCount - 1) : 0;
        EXPECT_EQ(Tape().Put({2, opcode}).Digits(x, xCount).Digits(y, yCount).Convert().Path(),
                  fmt::format("0,0-{},{}", opcode & 1 ? -x : x, opcode & 2 ? -y : y))
            << opcode;
    }
}

TEST(Calcomp, TextTakesExactlyItsBytes)
{
    const Plot plot = Tape()
                          .Put({6})
                          .Pair(160, 0)
                          .Put({5, 3, 'H' - ' ', 200, 'H' - ' ', 2})
                          .Pair(0, -9)
                          .Convert();
    EXPECT_EQ(plot.strokes.size(), 7u);
    EXPECT_THAT(plot.Path(), testing::EndsWith(" 450,0-450,-9"));
    EXPECT_EQ(plot.header.maxY, 160);
}

TEST(Calcomp, PensHavePlainNumbersAndClampedColours)
{
    Tape tape(10);
    tape.Put({14, 35}).Digits(203, 3).Digits(99, 2).Digits(0, 2).Digits(5, 2).Digits(99, 2);
    tape.Put({7, 63}).radix = 64;
    tape.Put({14, 35}).Digits(4, 3).Digits(200, 2).Digits(0, 4).Digits(100, 2);
    tape.Put({14, 40, 0})
        .Digits(203, 3)
        .Put({9})
        .Digits(0, 12)
        .Put({2})
        .Pair(1, 1)
        .Put({4, 4, 2})
        .Pair(1, 1);
    const auto strokes = tape.Convert().strokes;
    ASSERT_EQ(strokes.size(), 2u);
    EXPECT_EQ(std::tuple(strokes[0].pen, strokes[0].width, strokes[0].colour),
              std::tuple(203, 9, 0x39979Cu));
    EXPECT_EQ(strokes[1].colour, 0x009B9Bu);
}

TEST(Calcomp, APolygonDroppedForItsSizeIsReported)
{
    const test::RecordingSink boxes;
    Tape tape;
    tape.Put({2}).Pair(5, 5).Put({14, 44}).Digits(1, 3);
    for (int i = 0; i < 1998; ++i)
        tape.Pair(1, i % 2 ? 3 : -3);
    EXPECT_EQ(tape.Put({14, 44}).Digits(0, 3).Convert().header.polygonCount, 0u);
    EXPECT_THAT(boxes.Texts(), testing::ElementsAre("Too complex a polygon.  Internal"));
}

TEST(Calcomp, ThePlugInWritesTheFileOrSaysWhyNot)
{
    const auto process =
        platform::Module::Load("CcPlot.DLL")->Find<ProcessCalcompFunction>("ProcessCalcomp");
    const auto input = test::WriteScratch("plot", Figure(64).Framed(Plain));
    const auto output = test::Scratch("plot.juv");
    EXPECT_EQ(process(nullptr, input.c_str(), output.c_str(), 0, '\r', 2, 0, 0), BadInput);
    EXPECT_EQ(process(nullptr, input.c_str(), output.c_str(), 400, 0, 0, 0, 0), BadInput);
    EXPECT_EQ(process(nullptr, input.c_str(), (input / "x").c_str(), 400, '\r', 2, 0, 0),
              BadOutput);
    EXPECT_EQ(process([](int) { return 1; }, input.c_str(), output.c_str(), 400, '\r', 2, 0, 0),
              Stopped);
    EXPECT_FALSE(exists(output));

    EXPECT_EQ(process([](int percent) -> int { return percent >= 100; }, input.c_str(),
                      output.c_str(), 200, '\r', 2, 0, 0),
              Converted);
    EXPECT_THAT(Plot(platform::ToBytes(test::Slurp(output))).Extents(),
                testing::ElementsAre(40, 40, 840, 760));
}

} // namespace
} // namespace plugins::calcomp
