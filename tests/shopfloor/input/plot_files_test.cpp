#include "../../plugins/converter/plot.h"
#include "bench.h"

#include "shopfloor/input/converted_files.h"
#include "shopfloor/input/plot_converters.h"

namespace shopfloor {
namespace {

using PlotFiles = InputTest;

std::string Checksummed(std::string_view body)
{
    int sum = 0;
    for (const char c : body)
        sum += c - ' ';
    return fmt::format("\x02 {}{}\r", body, static_cast<char>('`' - sum % 32));
}

TEST_F(PlotFiles, APlotByPlotutilsAgreesWithHp2xx)
{
    const std::string crop = " -trim +repage -extent 1100x1200 ";
    Image& drawing = Add(
        "graph.plt",
        test::Shell("echo 0 0 1 3 2 1 3 4 | graph -F HersheySerif -L Flow --page-size a -T hpgl"));
    // hp2xx draws relative pen widths three times too wide, so it is given a pen.
    test::Shell("hp2xx -p 3 -q -m pbm -t -d 200 -f whole.pbm graph.plt; convert whole.pbm" + crop +
                "theirs.pbm");

    // Twice the units to an inch give half the size, and so hp2xx's 200 dots.
    configuration.Values.Input.HpglResolution = 2032;
    ASSERT_TRUE(Convert(drawing).ready);
    test::Plot(platform::ReadFile(drawing.FileName)).Print("sheet.pbm", 1700, 2200);
    test::Shell("convert sheet.pbm" + crop + "ours.pbm");
    EXPECT_GT(test::InkShare("ours.pbm", "100%"), 0.005);
    EXPECT_EQ(test::StrayPixels("ours.pbm", "theirs.pbm", 4), 0);
}

TEST_F(PlotFiles, ShortPlotsInEveryWritersFormAgreeWithGhostscript)
{
    // Each draws this path, an inch to 1016 units: two sides of a triangle of two inches by one.
    const std::string path = "254 1270 moveto 254 254 lineto 2286 254 lineto 1270 1270 lineto";
    const struct {
        std::string_view name, plot;
    } cases[] = {
        {"semicolons", "IN;SP1;PU254,1270;PD254,254,2286,254,1270,1270;PU;"},
        {"lines", "IN\nSP1\nPU 254 1270\nPD 254 254 2286 254 1270 1270\nPU\n"},
        {"bare lines", "PU 254 1270\r\nPD 254 254\r\nPD 2286 254 1270 1270\r\n"},
        {"lower case", "in;sp1;pu254,1270;pd254,254,2286,254,1270,1270;pu;"},
        {"no terminators", "IN SP1 PU254 1270 PD254 254 2286 254 1270 1270 PU"},
        {"PCL", "\x1B"
                "E\x1B%-1BIN;SP1;PU254,1270;PD254,254,2286,254,1270,1270;PU;\x1B%0A\x1B"
                "E"},
        {"PCL lower case", "\x1B"
                           "E\x1B%1Bin;sp1;pa254,1270;pd;pr0,-1016,2032,0,-1016,1016;pu;"},
    };
    // Ghostscript strokes the same path with the standard pen on a sheet of 3 by 1.5 inches.
    test::Shell(fmt::format("gs -q -dSAFER -sDEVICE=pbmraw -r400 -g1200x600 -o theirs.pbm -c "
                            "'72 1016 div dup scale 1 setlinecap 1 setlinejoin 14 setlinewidth "
                            "{} stroke showpage'",
                            path));
    for (const auto& [name, plot] : cases) {
        SCOPED_TRACE(name);
        ASSERT_LT(plot.size(), 100u);
        Image& drawing = Add(fmt::format("{}.plt", name), plot);
        ASSERT_TRUE(IsHpgl(drawing.FileFormat));
        ASSERT_TRUE(Convert(drawing).ready);
        EXPECT_EQ(drawing.FileFormat, FileFormat::VectorCode);
        test::Plot(platform::ReadFile(drawing.FileName)).Print("ours.pbm", 1200, 600);
        EXPECT_GT(test::InkShare("ours.pbm", "100%"), 0.005);
        EXPECT_EQ(test::StrayPixels("ours.pbm", "theirs.pbm", 3), 0);
    }
    EXPECT_THAT(boxes.Numbers(), IsEmpty());
}

TEST_F(PlotFiles, ThreePlotsBecomeThreeDrawingsAndASecondJobKeepsItsOwn)
{
    configuration.Values.Job.AutoPaperSize = false;
    Image& first = Add("a/plan.plt", HpglPlot(2) + HpglPlot(3) + HpglPlot(4));
    Image& other = Add("b/plan.plt", HpglPlot(5) + HpglPlot(6));
    first.Mirror = 1;
    first.PaperWidth = 12'000;

    EXPECT_TRUE(Convert(first).ready);
    EXPECT_TRUE(Convert(other).ready);
    EXPECT_EQ(Convert(first).code, Converted);

    ASSERT_THAT(FileNames(),
                ElementsAre("plan.JUV", "plan.P01", "plan.P02", "plan.V1", "plan_1.P01"));
    for (int inches = 2; Image & drawing : drawings) {
        drawing.Close();
        drawing.Prepared = false;
        ASSERT_TRUE(input.OCXValidatePImage(drawing));
        EXPECT_NEAR(drawing.Width, inches * 400, 6);
        EXPECT_EQ(drawing.Mirror, inches <= 4);
        EXPECT_EQ(drawing.PaperWidth, inches++ <= 4 ? 12'000 : 14'400);
    }
    EXPECT_THAT(boxes.Numbers(), IsEmpty());
}

TEST_F(PlotFiles, APageTakesTheConvertedDrawingsPaperUnlessItsRuleChoosesForItsKnownSize)
{
    using enum records::PaperRule;
    const struct {
        records::PaperRule rule;
        bool prepared;
        bool autoPaperSize;
        bool chosen;
    } cases[] = {
        {Default, true, false, false},         {Default, true, true, true},
        {Default, false, true, false},         {Automatic, true, false, true},
        {NearestStandard, true, true, true},   {Automatic, false, false, false},
        {NearestStandard, false, true, false}, {Keep, true, true, false},
        {Keep, false, false, false},           {Given, true, true, false},
    };
    Image& converted = Add("plan.plt", HpglPlot(2));
    converted.PaperWidth = 12'000;
    converted.PaperHeight = 8'000;
    for (const auto& [rule, prepared, autoPaperSize, chosen] : cases) {
        Image& page = Add("plan.P01", HpglPlot(5));
        page.PaperRule = rule;
        page.Prepared = prepared;
        page.Width = 2'000;
        page.Height = 1'000;
        ChoosePagePaper(converted, page, autoPaperSize);
        EXPECT_EQ(std::pair(page.PaperWidth, page.PaperHeight),
                  chosen ? std::pair(2'000, 1'000) : std::pair(12'000, 8'000))
            << static_cast<int>(rule) << prepared << autoPaperSize;
    }
}

TEST_F(PlotFiles, NoPageIsDroppedSilently)
{
    roomForDrawings = 2;
    Image& drawing = Add("plan.plt", HpglPlot(2) + HpglPlot(3) + HpglPlot(4));
    EXPECT_EQ(Convert(drawing).code, ConversionStopped);
    drawing.Owner = nullptr;
    EXPECT_EQ(Convert(drawing).code, ConversionStopped);
    EXPECT_THAT(FileNames(), ElementsAre("plan.plt"));
    EXPECT_THAT(boxes.Numbers(), ElementsAre(60046, 60046));
}

TEST_F(PlotFiles, AFailureOrACancelLeavesTheDrawingAndNoFile)
{
    Image& blank = Add("blank.plt", "IN;SP1;" + std::string(100, ' '));
    EXPECT_FALSE(Convert(blank).ready);
    EXPECT_TRUE(IsHpgl(blank.FileFormat));

    CancelSteps();
    const auto result = Convert(Add("plan.plt", HpglPlot(2) + HpglPlot(3)));
    EXPECT_EQ(result.code, ConversionStopped);
    EXPECT_TRUE(result.cancelled);
    EXPECT_THAT(FileNames(), ElementsAre("blank.plt", "plan.plt"));
    EXPECT_THAT(ConvertedFiles(), IsEmpty());
    EXPECT_THAT(boxes.Numbers(), ElementsAre(60076));

    input.Hooks().watch = nullptr;
    EXPECT_TRUE(Convert(drawings.back()).ready);
}

TEST_F(PlotFiles, ASecondConversionIsRefusedWhileOneRuns)
{
    Image& waiting = Add("waiting.plt", HpglPlot(1));
    std::optional<ConversionResult> inner;
    input.Hooks().watch = [&](const ConversionStep&) {
        inner = Convert(waiting);
        return nullptr;
    };
    EXPECT_TRUE(Convert(Add("plan.plt", HpglPlot(2))).ready);
    ASSERT_TRUE(inner);
    EXPECT_EQ(inner->code, NothingConverted);
    EXPECT_THAT(FileNames(), ElementsAre("waiting.plt", "plan.JUV"));
}

TEST_F(PlotFiles, NegativeCoordinatesAreBroughtOntoThePaper)
{
    configuration.Values.Job.AutoPaperSize = false;
    const struct {
        int left, bottom;
        records::Alignment alignment;
        int x, y;
    } cases[] = {
        {-2032, -2032, records::Alignment::None, 7200, -4800},
        {-508, -254, records::Alignment::None, 200, -100},
        {508, 254, records::Alignment::None, 0, 0},
        {-2032, -2032, records::Alignment::Centre, 0, 0},
    };
    for (const auto& [left, bottom, alignment, x, y] : cases) {
        Image& drawing = Add("plan.plt", HpglPlot(4, left, bottom));
        drawing.Alignment = alignment;
        ASSERT_TRUE(Convert(drawing).ready);
        EXPECT_NEAR(drawing.XOffset, x, 3) << left;
        EXPECT_NEAR(drawing.YOffset, y, 3) << left;
    }
}

TEST_F(PlotFiles, ConvertedFileNames)
{
    WorkingValues& values = configuration.Values;
    const auto name = [&](const Image& drawing) {
        return MakeConvertedFileName(drawing, values).value_or("none");
    };
    const Image& plan = Add("plan.rev.plt", HpglPlot(1));
    EXPECT_THAT(name(plan), testing::EndsWith("/plan.rev.JUV"));
    for (int counter = 1; counter <= 99; ++counter)
        ASSERT_EQ(platform::FileNameOf(name(plan)), fmt::format("plan.V{}", counter));
    EXPECT_EQ(Convert(drawings.back()).code, NoOutputName);
    EXPECT_THAT(boxes.Numbers(), ElementsAre(61410));

    values.General.PreprocessMode = true;
    EXPECT_EQ(name(plan), test::Scratch("plan.rev.JUV"));
    EXPECT_EQ(name(plan), test::Scratch("plan.rev.JUV"));
    EXPECT_TRUE(Convert(Add("misnamed.juv", HpglPlot(1))).ready);
    EXPECT_EQ(test::Slurp(test::Scratch("misnamed.juv")), HpglPlot(1));
}

TEST(CalcompFraming, IsFoundInEveryDialect)
{
    const auto thrice = [](const std::string& record) { return record + record + record; };
    const struct {
        std::string file, found;
    } cases[] = {
        {"head\r\n" + Checksummed("'_"), "2 13 single special 2032"},
        {thrice("\x16\x16 12\x03"), "22 3 double plain 2032"},
        {thrice("\x02 12\r\n\b"), "2 13 single special 1016"},
        {"x " + thrice("%% 12\r"), "37 13 double plain 2032"},
        {"\x1Bjunk" + thrice("\x02 12\r"), "2 13 single plain 2032"},
        {"&&&&^" + std::string(5000, 'x') + thrice("\x02 12\r"), "2 13 single plain 2032"},
        {std::string(5000, 'x') + thrice("\x02 12\r"), "0 0 single plain 0"},
        {"\x02 12\r", "0 0 single plain 0"},
    };
    for (const auto& [file, found] : cases) {
        CalcompOptions options;
        DetectCalcompParameters(options, platform::AsBytes(file), 2032);
        EXPECT_EQ(fmt::format("{} {} {} {} {}", options.Sync, options.EndOfRecord,
                              options.DoubleSync ? "double" : "single",
                              options.SpecialFraming ? "special" : "plain", options.Resolution),
                  found);
    }
}

TEST_F(PlotFiles, CalcompConvertsOnlyWithAKnownFraming)
{
    // Radix 64, pen down, then 4064 by 2032 steps: two inches by one.
    const std::string file = std::string(100, '.') + Checksummed("'_\"") + Checksummed("0 _@ ?P");
    Image& drawing = Add("plot.cmp", file);
    ASSERT_EQ(drawing.FileFormat, FileFormat::CalComp);
    ASSERT_TRUE(Convert(drawing).ready);
    EXPECT_EQ(drawing.FileFormat, FileFormat::VectorCode);
    EXPECT_NEAR(drawing.Width, 800, 6);
    EXPECT_NEAR(drawing.Height, 400, 6);

    Image& unframed = Add("other.cmp", file);
    input.OCXValidatePImage(unframed);
    *unframed.DecoderState.Get<CalcompOptions>() = {};
    EXPECT_FALSE(Convert(unframed).ready);
    EXPECT_EQ(unframed.FileFormat, FileFormat::None);
    EXPECT_THAT(boxes.Numbers(), ElementsAre(60062));
}

} // namespace
} // namespace shopfloor
