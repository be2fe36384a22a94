#include "plot.h"

#include "platform/error.h"
#include "platform/module.h"
#include "plugins/hpgl/interpreter.h"
#include "plugins/hpgl/scanner.h"
#include "support/folders.h"
#include "support/shell.h"

#include <gmock/gmock.h>

namespace plugins::hpgl {
namespace {

using namespace std::literals;
using test::Plot;
using testing::ElementsAre;

/// At 400 units to the inch, a plotter unit is a dot.
std::vector<Plot> ConvertAll(std::string_view data, int unitsPerInch = 400)
{
    std::vector<Plot> plots;
    Interpret({data, "test", unitsPerInch},
              [&](platform::Bytes code) { plots.emplace_back(std::move(code)); });
    return plots;
}

Plot Convert(std::string_view data, int unitsPerInch = 400)
{
    return ConvertAll(data, unitsPerInch).at(0);
}

TEST(Hpgl, ReadsNumbersOfAnyLengthAndHoldsThemToTheLanguagesRange)
{
    constexpr double Largest = 1 << 30;
    const std::pair<std::string_view, std::optional<double>> cases[] = {
        {"12;", 12},
        {"-7,", -7},
        {"- 3", -3},
        {"+.5", 0.5},
        {"3.25", 3.25},
        {"000000000000000000012", 12},
        {"1073741823", Largest - 1},
        {"1073741825", Largest},
        {"123456789012345678901234", Largest},
        {"-99999999999999999", -Largest},
        {"x", std::nullopt},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(Scanner(text).BareNumber(), expected) << text;
}

TEST(Hpgl, DrawsWhatEachInstructionAsks)
{
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"in pu 10 20 pd 30,20pr+5-5 - 5 0", "10,20-30,20 30,20-35,15 35,15-30,15"},
        {"\x1B.(\x1B.I81;;17:\x1B.N;19:#*ZZ9,9;XPD7,7;CO \"PD1,1;\"VS5", "0,0-7,7"},
        {"\x1B%-12345X@PJL JOB NAME=\"PD1,1\"\r\n@PJL ENTER "
         "LANGUAGE=PCL\nPD2,2\x1B%0BBP1,\"PD3,3\";PD4,4",
         "0,0-4,4"},
        {"PA5,5;PD;PU", "5,5-5,5"},
        {"IP100,100,300,200;SC0,10,10,0;PU0,0;PD10,10", "100,200-300,100"},
        {"IP0,0,300,100;SC0,10,0,10,1;PU0,0;PD10,10", "100,0-200,100"},
        {"IP10,10;SC1,2,1,3,2;PU1,1;PD2,2", "10,10-12,13"},
        {"PS1000,500;IR10,10,50,50;SC0,1,0,1;PU0,0;PD1,1;DF;PD0,0", "100,50-500,250 500,250-0,0"},
        {"PS1000,500;RO90;PU0,0;PD100,30", "1000,0-970,100"},
        {"IW10,0,20,100;PU0,5;PD30,5;IW;PD30,9", "10,5-20,5 30,5-30,9"},
        {"PE<=\xD3\xE7\xC9\xC2;PE7>`_g;", "10,20-15,19 15,19-15,23"},
        {"PU20,10;PD;AA10,10,180,90", "20,10-10,20 10,20-0,10"},
        {"PU20,10;PD;CT1;AR-10,0,-90,10", "20,10-10,0"},
        {"PU20,10;PD;RT-10,-10,-20,0,91", "20,10-10,0 10,0-0,10"},
        {"PU10,10;CI10,180;PD10,11", "20,10-0,10 0,10-20,10 10,10-10,11"},
        {"PD;BR1,1,2,2,3,3", "0,0-3,3"},
        {"PU5,5;ER10,20", "5,5-15,5 15,5-15,25 15,25-5,25 5,25-5,5"},
        {"EW10,0,90,90", "0,0-10,0 10,0-0,10 0,10-0,0"},
        {"PM0;PD10,0;PU10,10;PD0,10;PM2;EP", "0,0-10,0 10,10-0,10 0,10-0,0"},
        {"PM0;PD10,0;PM1;PA5,5,5,9;PM2;EP", "0,0-10,0 10,0-0,0 5,5-5,9 5,9-5,5"},
        {"LT2,2.54,1;PD30,0,30,40", "0,0-20,0 30,10-30,30"},
        {"UL3,1,3;LT-3,2.54,1;PD80,0", "0,0-5,0 35,0-45,0 75,0-80,0"},
        {"LT2,2.54,1;LT;PD40,0;LT99;PD80,0", "0,0-40,0 40,0-60,0"},
        {"FT3,10,90;AC5,0;RA20,8", "15,0-15,8 5,0-5,8"},
        {"SI0.0889,0.13335;DT$;PU100,100;LBL$PD;PR0,1",
         "103,121-103,100 103,100-115,100 121,100-121,101"},
    };
    for (const auto& [program, path] : cases)
        EXPECT_EQ(Convert(program).Path(), path) << program;
}

TEST(Hpgl, KnowsEveryWayOfEndingASheet)
{
    const std::pair<std::string_view, std::size_t> cases[] = {
        {"PD1,1\x1B%1A\x1B&l0H\x1B%0BIN;PD2,2", 2},
        {"PD1,1\x1B%0A\x1B\x45IN;PD2,2", 2},
        {"\x1B*b1W\xFF\x1B*rB\f\x1B*b1W\xFF\x1B*rB\f", 2},
        {"PD1,1;PUSP0;\x1B.Z\n\x1B.Y\nIN;PD2,2", 2},
        {"PD1,1;\x1B.Z\x1B.YIN;PD2,2;SP0;IN;PD3,3\fPD4,4", 1},
        {"@PJL ENTER LANGUAGE=PCL\n\x1B%0BPD1,1\x1B\x45PD2,2", 1},
    };
    for (const auto& [program, sheets] : cases)
        EXPECT_EQ(ConvertAll(program).size(), sheets) << program;
}

TEST(Hpgl, AllPlotsOfAFileShareOneBudgetOfLines)
{
    std::size_t plots = 0;
    Sheet sheet(
        "test", [&](platform::Bytes) { ++plots; }, ElementBudget(3));
    sheet.Line({0, 0}, {1, 1});
    sheet.Line({1, 1}, {2, 2});
    sheet.Eject();
    sheet.Line({0, 0}, {1, 1});
    EXPECT_THROW(sheet.Line({1, 1}, {2, 2}), platform::FormatError);
    EXPECT_EQ(plots, 1u);
}

TEST(Hpgl, PlacesLabels)
{
    // An H fills the box of a capital, which is 40 by 80 dots here; a cell is 60 by 160.
    const std::pair<std::string_view, std::array<int, 4>> cases[] = {
        {"LBHH", {1000, 1000, 1100, 1080}},
        {"LO5;LBHH", {950, 960, 1050, 1040}},
        {"LO19;LBHH", {880, 880, 980, 960}},
        {"LO7;LBHH\r\nH", {900, 840, 1000, 1080}},
        {"DI0,1;LBHH", {920, 1000, 1000, 1100}},
        {"DV1;LBHH", {1000, 880, 1040, 1080}},
        {"SL1;LBH", {1000, 1000, 1120, 1080}},
        {"ES1;CP1,-1;LBHH", {1120, 840, 1280, 920}},
        {"IP0,0,1000,1000;SR-4,8;LBH", {960, 1000, 1000, 1080}},
        {"SMH;PA1000,1000", {980, 960, 1020, 1040}},
    };
    for (const auto& [program, extents] : cases)
        EXPECT_EQ(Convert("SI0.254,0.508;PU1000,1000;"s.append(program)).Extents(), extents)
            << program;

    const auto letter = [](std::string_view program) { return Convert(program).Path(); };
    EXPECT_EQ(letter("SD1,14;LB\xC4"), letter("LB\xD8"));
    EXPECT_EQ(letter("SD1,14;LB\xC4"), letter("CA33;LB\x0E["));
    EXPECT_NE(letter("SD1,14;LB\xC4"), letter("LB?"));
}

TEST(Hpgl, WritesTheColourAndWidthOfEachPen)
{
    const auto plot = Convert("PD1,1;SP2;PD2,2;CR0,1,0,1,0,1;PC2,0,0,1;PW0.508,2;PD3,3;"
                              "NP4;SP5;PD4,4;IP0,0,300,400;WU1;PW2;PD5,5;SP0;PD6,6;"
                              "SP3;PT1;PD7,7;PT9;PD8,8");
    std::vector<std::tuple<int, int, std::uint32_t>> pens;
    for (const auto& stroke : plot.strokes)
        pens.emplace_back(stroke.pen, stroke.width, stroke.colour);
    using Pen = std::tuple<int, int, std::uint32_t>;
    EXPECT_THAT(pens,
                ElementsAre(Pen{1, 6, 0}, Pen{2, 6, 0xFF}, Pen{2, 8, 0xFF0000}, Pen{5, 8, 0xFF0000},
                            Pen{5, 10, 0xFF0000}, Pen{3, 16, 0xFF00}, Pen{3, 16, 0xFF00}));
}

TEST(Hpgl, AreasAndWideLinesAgreeWithGhostscript)
{
    Convert("PU100,20;PM0;PD160,200,10,90,190,90,40,200;PM2;FP0;"
            "PU300,20;PM0;PD360,200,210,90,390,90,240,200;PM2;FP1;"
            "PU500,110;PM0;CI90;CI50;PM2;FP;"
            "PW1.905;PU40,260;PD180,260,100,360;LA1,2,2,5;PU240,260;PD380,260,300,360;"
            "LA1,4,2,4;PU440,260;PD560,260,500,360;"
            "IW50,420,550,480;PU300,450;WG200,0,360;TR0;SP0;RR50,100")
        .Print("ours.pbm", 600, 500);
    test::WriteScratch("same.ps", R"(72 400 div dup scale
        /star {100 20 moveto 160 200 lineto 10 90 lineto 190 90 lineto 40 200 lineto} def
        /bend {40 260 moveto 260 lineto 100 360 lineto stroke} def
        star eofill gsave 200 0 translate star fill grestore
        500 110 90 0 360 arc 550 110 moveto 500 110 50 0 360 arc eofill
        30 setlinewidth 5 setmiterlimit 180 bend
        gsave 200 0 translate 2 setlinecap 2 setlinejoin 180 bend
        200 0 translate 1 setlinecap 1 setlinejoin 160 bend grestore
        50 420 500 60 rectclip 300 450 200 0 360 arc fill 1 setgray 300 450 50 100 rectfill showpage)");
    test::Shell("gs -q -sDEVICE=pbmraw -r400 -g600x500 -o theirs.pbm same.ps");
    EXPECT_EQ(test::StrayPixels("ours.pbm", "theirs.pbm", 2), 0);
    EXPECT_EQ(test::StrayPixels("-negate ours.pbm", "theirs.pbm -negate", 2), 0) << "cracks";
}

TEST(Hpgl, ShadesAndPatternsFills)
{
    Convert("FT10,25;RA128,128;PU128,0;RF1,4,2,1,1,1,0;FT11,1;RR128,128;PU256,0;FT;RR128,128")
        .Print("fills.pbm", 384, 128);
    EXPECT_NEAR(test::InkShare("fills.pbm", "64x64+32+32"), 0.25, 0.02);
    EXPECT_EQ(test::InkShare("fills.pbm", "64x64+160+32"), 0.375);
    EXPECT_EQ(test::InkShare("fills.pbm", "64x64+288+32"), 1);
}

TEST(Hpgl, APlotByPlotutilsAgreesWithItsPostScript)
{
    const std::string graph =
        "echo 0 0 1 3 2 1 3 4 | graph -F HersheySerif -L Flow -S 4 0.05 -q 1 --page-size a -T ";
    test::Shell(graph + "hpgl > a.plt; " + graph +
                "ps > a.ps; gs -q -sDEVICE=pbmraw -r200 -o - a.ps | convert - -trim +repage "
                "-extent 1100x1200 theirs.pbm");
    Convert(test::Slurp(test::Scratch("a.plt")), 2032).Print("all.pbm", 1700, 2200);
    test::Shell("convert all.pbm -trim +repage -extent 1100x1200 ours.pbm");
    EXPECT_GT(test::InkShare("ours.pbm", "100%"), 0.05);
    EXPECT_EQ(test::StrayPixels("ours.pbm", "theirs.pbm", 4), 0);
}

TEST(Hpgl, EveryRasterCompressionGivesThePicture)
{
    test::WriteScratch("picture.pbm", "P4\n24 3\n\xF0\xF0\x01\xF0\x0F\x01\xF0\x0F\x01");
    const auto fax = [](int method, const char* coding) {
        test::Shell(fmt::format(
            "convert picture.pbm -compress Group4 a.tif && tiffcp -f msb2lsb -c {} a.tif b.tif",
            coding));
        const auto size =
            test::Shell("tiffdump b.tif | sed -n 's/^StripByteCounts.*<\\(.*\\)>/\\1/p'");
        const auto data =
            "\0\0\0\x18"s + test::Slurp(test::Scratch("b.tif")).substr(8, std::stoi(size));
        return fmt::format("{}m{}W{}", method, data.size(), data);
    };
    const std::string transfers[] = {
        "0m3w\xF0\xF0\x01"
        "3w\xF0\x0F\x01"
        "3W\xF0\x0F\x01",
        "1m4w\x01\xF0\0\x01"s + "6w\0\xF0\0\x0F\0\x01"s + "3m0W",
        "2m5w\xFF\xF0\x80\0\x01"s + "3m2w\x01\x0F"
                                    "0W",
        "4m13W\0\0\0\x18\xF0\xF0\x01\xF0\x0F\x01\xF0\x0F\x01"s,
        "5m14W\0\0\x03\xF0\xF0\x01\x03\0\x02\x01\x0F\x05\0\x01"s,
        "9m4w\x80\xF0\0\x01"s + "2w\x08\x0F"
                                "0W",
        fax(6, "g3"),
        fax(7, "g3:2d"),
        fax(8, "g4"),
    };
    for (const auto& transfer : transfers) {
        const auto plot = Convert("\x1B"
                                  "E\x1B%0BPU0,3\x1B%1A\x1B*t400R\x1B*r1A\x1B*b" +
                                  transfer + "\x1B*rC");
        EXPECT_THAT(plot.Extents(), ElementsAre(0, 0, 24, 3));
        plot.Print("ours.pbm", 24, 3);
        EXPECT_EQ(test::DifferingPixels("ours.pbm", "picture.pbm"), 0) << "method " << transfer[0];
    }
    Convert("PU0,3\x1B%1A\x1B*t400R\x1B*r13s1A\x1B*b" + transfers[0]).Print("narrow.pbm", 13, 3);
    test::Shell("convert picture.pbm -crop 13x3+0+0 part.pbm");
    EXPECT_EQ(test::DifferingPixels("narrow.pbm", "part.pbm"), 0);
    EXPECT_THROW(Convert("\x1B*b9W123"), platform::FormatError);
}

TEST(Hpgl, ColourRasterIsScaledAndLiesAcrossTheRoll)
{
    // One row of black, mid grey and white, stretched to 0.75 by 0.25 inches.
    const auto plot =
        Convert("\x1B%0BPS2000,1000;PU100,50\x1B%1A\x1B*v6W\0\x03\x08\x08\x08\x08\x1B*t540h180V"
                "\x1B*r3s1t3A\x1B*b9W\0\0\0\x80\x80\x80\xFF\xFF\xFF\x1B*rC"sv);
    EXPECT_THAT(plot.Extents(),
                ElementsAre(100, testing::AnyOf(50, 51), 200, testing::AnyOf(350, 351)));
    plot.Print("grey.pbm", 400, 400);
    EXPECT_EQ(test::InkShare("grey.pbm", "64x64+118+268"), 1);
    EXPECT_NEAR(test::InkShare("grey.pbm", "64x64+118+168"), 0.5, 0.05);
    EXPECT_EQ(test::InkShare("grey.pbm", "64x64+118+68"), 0);
}

class HpglPlugIn : public testing::Test {
protected:
    int Process(std::string_view data, const std::string& name,
                ConverterProgress progress = nullptr)
    {
        output = test::Scratch(name).string();
        output.resize(ConverterPathSize);
        const auto process =
            platform::Module::Load("HPGL.DLL")->Find<ProcessHpglFunction>("ProcessHpgl");
        const int result = process(progress, test::WriteScratch("in/plot", data).c_str(),
                                   output.data(), 400, 0, 0, 0);
        output = std::filesystem::path(output.c_str()).filename();
        return result;
    }

    static std::string PathOf(std::string_view name)
    {
        return Plot(platform::ToBytes(test::Slurp(test::Scratch(name)))).Path();
    }

    std::string output;
};

TEST_F(HpglPlugIn, FurtherPlotsBecomeASeriesOfTheirOwn)
{
    EXPECT_EQ(Process("PD1,1;PG;PG;PD2,2;BP;PD3,3;PG;IN", "A.JUV"), Converted);
    EXPECT_EQ(output, "A.P02");
    EXPECT_EQ(Process("PD4,4;PG;PD5,5", "A.JU1"), Converted);
    EXPECT_EQ(output, "A_1.P01");
    EXPECT_THAT((std::array{PathOf("A.JUV"), PathOf("A.P01"), PathOf("A.P02"), PathOf("A_1.P01")}),
                ElementsAre("0,0-1,1", "0,0-2,2", "0,0-3,3", "0,0-5,5"));
}

TEST_F(HpglPlugIn, FailureAndCancelLeaveNoFile)
{
    EXPECT_EQ(Process("IN;SP1;PU100,100;PG;", "A.JUV"), BadInput);
    EXPECT_EQ(Process("PD1,1;PG;PD2,2;PG;\x1B*b9W1", "A.JUV"), BadInput);
    EXPECT_EQ(Process("PD1,1", "missing/A.JUV"), BadOutput);
    EXPECT_EQ(Process("PD1,1;PG;PD2,2;PG;PD3,3;PD4,4;PD5,5;PD6,6;", "A.JUV",
                      [](int percent) -> int { return percent > 60; }),
              Stopped);
    EXPECT_EQ(test::Shell("ls"), "in\n");
}

TEST_F(HpglPlugIn, WritesALongPlotAsItConvertsAndOnlyWhenWhole)
{
    std::string plot = "IN;SP1;";
    for (int i = 0; i < 100'000; ++i)
        plot += fmt::format("PU{},{};PD{},{};", i % 997 * 7, i % 991 * 5, i % 983 * 11, i % 977);
    EXPECT_EQ(Process(plot, "B.JUV", [](int percent) -> int { return percent > 50; }), Stopped);
    EXPECT_FALSE(std::filesystem::exists(test::Scratch("B.JUV")));

    ASSERT_EQ(Process(plot, "A.JUV"), Converted);
    const platform::Bytes written = platform::ToBytes(test::Slurp(test::Scratch("A.JUV")));
    platform::Bytes inMemory;
    Interpret({plot, test::Scratch("in/plot").string(), 400},
              [&](platform::Bytes code) { inMemory = std::move(code); });
    EXPECT_GT(written.size(), std::size_t{1} << 20);
    EXPECT_TRUE(written == inMemory);
    EXPECT_EQ(Plot(written).header.drawCount, 100'000u);
    EXPECT_EQ(Plot(written).Extents(), (std::array{0, 0, 982 * 11, 990 * 5}));
}

} // namespace
} // namespace plugins::hpgl
