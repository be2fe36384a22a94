#include "bench.h"

#include <cstdlib>

namespace shopfloor {
namespace {

class PlotEngines : public InputTest {
protected:
    PlotEngines()
    {
        test::WriteScratch("result.zmf", VectorCode());
        std::filesystem::create_directory(test::Scratch("work"));
        setenv("ZPSPRG", test::Scratch("prg/").c_str(), 1);
        setenv("ZPSWRK", test::Scratch("work/").c_str(), 1);
    }
    ~PlotEngines() override
    {
        unsetenv("ZPSPRG");
        unsetenv("ZPSWRK");
    }

    Image& AddCgm() { return Add("job/plan.cgm", "A CGM file" + std::string(100, '.')); }

    static std::string JobFiles() { return test::Shell("LC_ALL=C ls job | xargs"); }
};

TEST_F(PlotEngines, CgmIsPlottedWithoutTouchingTheCustomersFiles)
{
    InstallConverter("FakeZmf", "ZMF");
    WriteScript(
        "prg/zcgmio",
        R"(cp "$1" ../seen.par; name=$(basename "$1" .par); touch $name.log $name.bsi; cp ../result.zmf ../work/$name.zmf)");
    test::WriteScratch("job/PLAN.LOG", "theirs");
    Image& drawing = AddCgm();

    ASSERT_TRUE(Convert(drawing).ready);
    EXPECT_NEAR(drawing.Width, 800, 6);
    EXPECT_EQ(test::Slurp(test::Scratch("seen.par")),
              "metafile=" + test::Scratch("job/plan.cgm").string() +
                  "\nplotter=plotter\nvdc_viewport=(0,0,36.000,24.000)");
    EXPECT_EQ(JobFiles(), "PLAN.LOG plan.cgm\n");
}

TEST_F(PlotEngines, AZmfFileThatItsConverterRefusesIsOfNoFormat)
{
    InstallConverter("FakeZmf", "ZMF");
    EXPECT_EQ(Convert(Add("a.zmf", "refuse")).code, 7);
    EXPECT_EQ(Convert(Add("b.ZMF", "throw")).code, ConverterMissing);
    EXPECT_THAT(boxes.Numbers(), ElementsAre(62402, 60077));
    EXPECT_EQ(drawings.front().FileFormat, records::FileFormat::None);
    EXPECT_THAT(ConvertedFiles(), IsEmpty());
}

TEST_F(PlotEngines, EveryWayOfFailingHasItsCode)
{
    Image& drawing = AddCgm();
    const ConversionResult noEngine = Convert(drawing);
    EXPECT_EQ(noEngine.code, 5);
    EXPECT_FALSE(noEngine.ready);

    test::WriteScratch("work/plan.zmf", VectorCode());
    WriteScript("prg/zcgmio", "true");
    EXPECT_EQ(Convert(drawing).code, ConversionStopped) << "an old result is no result";

    WriteScript("prg/zcgmio", "cp ../result.zmf ../work/plan.zmf");
    EXPECT_EQ(Convert(drawing).code, ConverterMissing);

    WriteScript("prg/zcgmio", "sleep 600");
    CancelSteps();
    EXPECT_TRUE(Convert(drawing).cancelled);

    unsetenv("ZPSPRG");
    input.Hooks().watch = nullptr;
    EXPECT_EQ(Convert(Add("job/x.par", "parameters")).code, 5);

    EXPECT_THAT(boxes.Numbers(), ElementsAre(62541, 60046, 62402, 60046));
    EXPECT_THAT(FileNames(), ElementsAre("plan.cgm", "x.par"));
    EXPECT_THAT(ConvertedFiles(), IsEmpty());
}

TEST_F(PlotEngines, DgnTakesOnlyAPlainNameFromTheBatchFile)
{
    InstallConverter("FakeZmf", "ZMF");
    WriteScript("prg/zdfi_ms/msengine",
                R"(par=${2#-i}; echo "$@" $(cat $par) > ../seen; cp ../result.zmf ${par%.*}.zmf)");
    test::WriteScratch("job/THEIRS.PAR", "theirs");
    const std::pair<const char*, const char*> cases[] = {
        {"COPY Y.DGN Z", "-wuzdfi -iY.PAR mine\n"},
        {R"(copy ..\OUT.DGN Z)", "-wuzdfi -iX.PAR mine\n"},
        {"rem", "-wuzdfi -iX.PAR mine\n"},
    };
    for (const auto& [line, seen] : cases) {
        test::WriteScratch("job/x.bat", fmt::format("echo off\r\n{}\r\n", line));
        EXPECT_TRUE(Convert(Add("job/X.PAR", "mine")).ready) << line;
        EXPECT_EQ(test::Slurp(test::Scratch("seen")), seen);
    }

    test::WriteScratch("job/x.bat", "echo off\r\ncopy theirs.dgn z");
    EXPECT_EQ(Convert(Add("job/X.PAR", "mine")).code, 3);
    EXPECT_EQ(test::Slurp(test::Scratch("job/THEIRS.PAR")), "theirs");
    EXPECT_EQ(JobFiles(), "THEIRS.PAR X.PAR X.zmf Y.zmf x.bat\n");
}

} // namespace
} // namespace shopfloor
