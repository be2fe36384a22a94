#include "bench.h"

#include "platform/registry.h"
#include "platform/text.h"
#include "shopfloor/input/cad/dwg_libraries.h"
#include "shopfloor/input/cad/scale_fraction.h"

#include <cstdlib>

namespace shopfloor {
namespace {

using platform::Answer;

class Cad : public InputTest {
protected:
    Image& AddCad(std::string_view name, const records::CadProcessing& choices = {})
    {
        Image& drawing = Add(name, "AC1015" + std::string(100, ' '));
        drawing.ProcessingSettings.Set(choices);
        return drawing;
    }

    /// `body` runs in the list file's folder; $PLOT is a good plot file.
    void UseBatchProgram(std::string_view body)
    {
        configuration.Values.Cad.UseR14 = true;
        configuration.Values.Cad.R14Execute =
            WriteScript("cad tools/plotrun",
                        fmt::format("PLOT='{}'; cd \"${{1%/*}}\" && {}",
                                    test::WriteScratch("good.hp", HpglPlot(2)).string(), body));
    }
};

TEST_F(Cad, ABatchPlotIsOrderedInItsProgramsWordsAndEndsAsVectorCode)
{
    UseBatchProgram("cp $PLOT plan.plt; cp $PLOT site.PLT");
    records::CadProcessing metric;
    metric.PlotBy = records::PlotArea::NamedView;
    metric.ViewName = "North";
    metric.TileMode = 1;
    metric.UseMetric = metric.PlotOptions.FillAdjust = true;
    metric.Scale = 48;
    Image& plan = AddCad("my job/plan.dwg", metric);
    plan.PaperWidth = 24'000;
    plan.PaperHeight = 18'000;

    EXPECT_EQ(input.WriteTarnixBatchPlotFiles(std::array{&plan, &AddCad("my job/site.dwg")}), 0);
    EXPECT_THAT(FileNames(), ElementsAre("plan.JUV", "site.JUV"));

    const std::string folder = test::Scratch("my job");
    const auto text = [&](const char* name) {
        return platform::ReplaceAll(platform::ReplaceAll(test::Slurp(folder + name), folder, "J"),
                                    "\r\n", "|");
    };
    EXPECT_EQ(text("/plan.BP2"),
              R"(Tarnix Extended Batch Plot List File|"BATCH FILE NAME","J/plan.BP2"|)"
              R"("BATCH NUM FILES",2|"BATCH WIN SIZE","640,480"|)"
              R"("DWG#1FILENAME","J/plan.dwg"|"DWG#1CFG","J/plan.PCP"|"DWG#1PLOT AREA","North"|)"
              R"("DWG#1PLOT SPACE",-1|"DWG#1PLOT SPACE VP",2|"DWG#1PLOT SCALE","1#48"|)"
              R"("DWG#2FILENAME","J/site.dwg"|"DWG#2CFG","J/site.PCP"|"DWG#2PLOT AREA","#E"|)"
              R"("DWG#2PLOT SPACE",0|"DWG#2PLOT SCALE","0#0"|)");
    EXPECT_THAT(
        text("/plan.PCP"),
        testing::StartsWith(
            ";Created by Quorrel, Inc|VERSION = 1.0|ROTATE = 0|OPTIMIZE_LEVEL = 1|"
            "ORIGIN = 0.00,0.00|PEN_WIDTH = 0.254000|UNITS = _M|SIZE = USER: 1524.000,1143.000|"
            "HIDE = _N|FILL_ADJUST =_Y|SCALE = 1=48|PLOT_FILE = J/plan.PLT||"
            "BEGIN_COLOR = 1| PEN_NUMBER = 1| PEN_WEIGHT = 0.254000|END_COLOR||BEGIN_COLOR = 2|"));
    EXPECT_THAT(text("/site.PCP"), HasSubstr("SCALE = _F|"));
    EXPECT_THAT(text("/site.PCP"), testing::EndsWith(" = 255| PEN_WEIGHT = 0.010000|END_COLOR|"));
}

TEST_F(Cad, OnlyAPlotOfThisRunCounts)
{
    test::WriteScratch("job/plan.PLT", HpglPlot(5));
    Image& plan = AddCad("job/plan.dwg");
    const std::pair<const char*, int> failures[] = {
        {"true", 2}, {"echo junk > plan.PLT", 3}, {"cp $PLOT plan.PLT; kill -9 $$", 1}};
    for (const auto& [program, code] : failures) {
        UseBatchProgram(program);
        EXPECT_EQ(Convert(plan).code, code) << program;
        EXPECT_THAT(FileNames(), ElementsAre("plan.dwg"));
    }

    UseBatchProgram("cat $PLOT $PLOT > plan.PLT");
    EXPECT_TRUE(Convert(plan).ready);
    EXPECT_THAT(FileNames(), ElementsAre("plan.JUV", "plan.P01"));
    EXPECT_EQ(Convert(AddCad("job/a\",\"b.dwg")).code, ConversionStopped);
}

TEST_F(Cad, WithoutAFittingLibraryTheOperatorIsTold)
{
    Image& plan = AddCad("plan.dwg");
    EXPECT_EQ(Convert(plan).code, ConversionStopped);

    InstallConverter("FakeDwgToJuv", "DWGtoJUV");
    setenv("FAKE_DWG_TOO_NEW", "1", 1);
    EXPECT_EQ(Convert(plan).code, ConversionStopped);
    unsetenv("FAKE_DWG_TOO_NEW");
    EXPECT_THAT(boxes.Numbers(), ElementsAre(62412, 62412));
    EXPECT_THAT(ConvertedFiles(), IsEmpty());
}

TEST_F(Cad, TheConversionLibraryFindsItsFilesOrAsksForThem)
{
    InstallConverter("FakeDwgToJuv", "DWGtoJUV");
    configuration.Values.Cad.Plot.XREFPath =
        fmt::format(R"(C:\NONE;{}\*)", test::Scratch("refs").string());
    const std::string hidden = test::WriteScratch("hidden/result.juv", VectorCode());
    std::deque<Answer> answers = {Answer::Ignore, Answer::Cancel, Answer::Ok};
    input.Hooks().askForCadFile = [&](std::string& path) {
        const Answer answer = answers.at(0);
        answers.pop_front();
        path = hidden;
        return answer;
    };

    Image& plan = AddCad("plan.dwg");
    EXPECT_EQ(Convert(plan).code, ConversionStopped) << "the library wrote nothing";
    EXPECT_TRUE(Convert(plan).cancelled);
    EXPECT_TRUE(Convert(plan).ready);
    EXPECT_NEAR(plan.Width, 800, 6);

    test::WriteScratch("refs/deep/below/result.juv", VectorCode());
    EXPECT_TRUE(Convert(AddCad("site.dwg")).ready);
    CancelSteps();
    EXPECT_TRUE(Convert(AddCad("late.dwg")).cancelled);
    EXPECT_THAT(FileNames(), ElementsAre("plan.JUV", "site.JUV", "late.dwg"));
    EXPECT_THAT(boxes.Numbers(), ElementsAre(60046));
}

TEST_F(Cad, TheProcessingLibraryWorksAloneAndPlotsWhatTheLayoutAllows)
{
    using enum records::PlotArea;
    InstallConverter("FakeProcessDwg", "ProcessDWG");
    test::WriteScratch("result.juv", VectorCode());
    const struct {
        const char *layout, *view;
        records::PlotArea asked, plotted;
        const char* plottedLayout;
    } cases[] = {
        {"", "", Limits, Limits, "Model"},
        {"SHEET", "", Limits, Extents, "Sheet"},
        {"no such", "", Layout, Extents, "Model"},
        {"Sheet", "", Layout, Layout, "Sheet"},
        {"Model", "North", NamedView, NamedView, "Model"},
        {"Sheet", "North", NamedView, Extents, "Sheet"},
    };
    for (const auto& [layout, view, asked, plotted, plottedLayout] : cases) {
        records::CadProcessing choices;
        choices.PlotBy = asked;
        choices.ViewName = view;
        choices.Scale = 47;
        Image& plan = AddCad("plan.dwg", choices);
        plan.LayoutName = layout;
        ASSERT_TRUE(Convert(plan).ready);
        EXPECT_EQ(plan.ProcessingSettings.Cad().PlotBy, plotted) << layout << ' ' << view;
        EXPECT_EQ(plan.ProcessingSettings.Cad().Scale, 47);
        EXPECT_EQ(plan.LayoutName, plottedLayout);
    }
    EXPECT_THAT(input.Dwg().Processing()->FillCadLayoutLists(test::Scratch("plan.dwg")).layouts,
                ElementsAre("Model", "Sheet"));
    EXPECT_EQ(platform::RegistryKey(platform::RegistryRoot::CurrentUser,
                                    R"(Software\Wuq\WZX\Plovidesk\Config)")
                  .ReadDword("Hide Tarnix"),
              1U);

    EXPECT_EQ(Convert(AddCad("unreadable.dwg")).code, ConversionStopped);
    EXPECT_EQ(FileNames().back(), "unreadable.dwg");
    EXPECT_THAT(boxes.Numbers(), ElementsAre(60046));
}

TEST(CadScale, BecomesAFractionOfSixteenBitTerms)
{
    const std::tuple<double, double, ScaleFraction> cases[] = {
        {1, 100, {1, 100}},       {1000, 1, {1000, 1}},     {1, 0, {1, 0}},
        {3, 7, {14'043, 32'767}}, {7, 3, {32'767, 14'043}}, {1e6, 1, {65'535, 1}},
        {1, 1e6, {1, 65'535}},    {0, 0, {1, 65'535}},
    };
    for (const auto& [numerator, denominator, fraction] : cases)
        EXPECT_EQ(ScaleToFraction(numerator, denominator), fraction)
            << numerator << ':' << denominator;
}

TEST(CadScale, TypedDecimalsBecomeWholeTermsThatFitSixteenBits)
{
    const std::tuple<const char*, const char*, ScaleFraction> cases[] = {
        {"48", "1", {1, 48}},      {"1.25", "48", {4800, 125}}, {"1.5", "48", {480, 15}},
        {"1.125", "96", {256, 3}}, // 1125 and 96000 would not fit
        {" 2.50 ", "1", {10, 25}}, {"24", "0", {1, 24}},        {"scale", "1", {1, 0}},
        {"", "", {1, 0}},          {"12x5", "abc", {1, 12}},    {"0.0001", "3000", {65'535, 1}},
    };
    for (const auto& [scale, numerator, fraction] : cases)
        EXPECT_EQ(ReadTypedScale(scale, numerator), fraction) << scale << ':' << numerator;
}

} // namespace
} // namespace shopfloor
