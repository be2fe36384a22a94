#include "bench.h"

#include "shopfloor/input/pass_through.h"

namespace shopfloor {
namespace {

using Dispatch = InputTest;

TEST_F(Dispatch, APreprocessorGetsAnyNameAsOneArgumentAndRunsOnce)
{
    test::Shell("convert -size 900x900 pattern:checkerboard -monochrome -compress group4 page.tif");
    const std::string log = test::Scratch("log");
    const std::string script = WriteScript(
        "pre", R"(printf '%s|' "$@" >> "${0%/*}/log"; for n in 1 2 3; do cp "$1" "$2.$n"; done)");
    Set("TIFF/PREPROCESSORDIR", script + " %f %d%t");
    Set("TIFF/PREPROCESSORDUMP", test::Scratch("out"));

    const std::string name = R"(a "b"; touch %d $(c).tif)";
    Image& drawing = Add(name, test::Slurp(test::Scratch("page.tif")));
    drawing.Scale = 0.5;
    const ConversionResult first = Convert(drawing);
    EXPECT_EQ(first.code, Preprocessed);
    EXPECT_TRUE(first.ready);
    for (Image& each : drawings) {
        EXPECT_EQ(Convert(each).code, Converted);
        EXPECT_EQ(each.Scale, 0.5);
    }
    EXPECT_THAT(FileNames(), ElementsAre(name + ".1", name + ".2", name + ".3"));
    EXPECT_EQ(test::Slurp(log), fmt::format("{0}/{1}|{0}/out/{1}|",
                                            test::Scratch("log").parent_path().string(), name));
}

TEST_F(Dispatch, AnUnknownFileIsReadyOnlyWhenItsPreprocessorMakesADrawingOfIt)
{
    const std::string unknown(200, '?');
    EXPECT_EQ(Convert(Add("none.xyz", unknown)).code, NothingConverted);

    Set("UNKNOWN/PREPROCESSORDIR", "true");
    const ConversionResult silent = Convert(Add("silent.xyz", unknown));
    EXPECT_EQ(silent.code, Preprocessed);
    EXPECT_FALSE(silent.ready);
    EXPECT_THAT(boxes.Numbers(), ElementsAre(60046));

    Set("UNKNOWN/PREPROCESSORDIR",
        fmt::format("cp {} %d%t", test::WriteScratch("real.plt", HpglPlot(2)).string()));
    EXPECT_TRUE(Convert(Add("good.xyz", unknown)).ready);
    EXPECT_THAT(FileNames(), ElementsAre("none.xyz", "silent.xyz", "good.JUV"));
}

TEST_F(Dispatch, FormatsThatNeedOrHaveNoConverter)
{
    EXPECT_TRUE(Convert(Add("note.txt", "Short")).ready);
    EXPECT_TRUE(Convert(Add("sheet.dwf", "(DWF V06.00)" + std::string(100, ' '))).ready);
    EXPECT_EQ(Convert(Add("pack.zip", "PK\x03\x04\x14" + std::string(100, ' '))).code,
              NothingConverted);

    Image& unmarked = Add("plan.plt", HpglPlot(1));
    unmarked.Visible = false;
    EXPECT_EQ(Convert(unmarked).code, NothingConverted);

    // Detection never gives this format, so the drawing must be open already.
    Image& ticket = Add("order.txt", "");
    input.OCXValidatePImage(ticket);
    ticket.FileFormat = FileFormat::KeywordTicket;
    EXPECT_EQ(Convert(ticket).code, NothingConverted);
    EXPECT_THAT(tickets, ElementsAre(ticket.FileName));
    EXPECT_THAT(boxes.Numbers(), IsEmpty());
}

TEST_F(Dispatch, PassingThroughTakesTheTypeAndTheMarkAndNoParent)
{
    const PassThroughRules rules(configuration.Tree);
    Image drawing;
    drawing.FileFormat = FileFormat::Cals;
    drawing.PassThrough = 1;
    const Image& overlay = drawing.AddMember(std::make_unique<Image>(drawing));
    const auto pages = [&](const Image& image) {
        std::string answers;
        for (const int kind : {1, 2, 3, 4, 10, 11, 12, 13, 1000})
            answers += rules.IsPageApplicable(image, kind) ? 'y' : '-';
        return answers;
    };
    configuration.Tree.SetFoldDefault(true);
    EXPECT_EQ(pages(drawing), "-y-yyyy-y");

    ASSERT_TRUE(configuration.Tree.SetSettingBool("FILE_PROCESSING/CALS/PASS_THROUGH", true));
    const InputProcessor afterRestart(configuration);
    EXPECT_TRUE(rules.IsImagePassThrough(drawing));
    EXPECT_FALSE(rules.IsImagePassThrough(overlay));
    EXPECT_FALSE(rules.NeedsProcessing(overlay));
    EXPECT_FALSE(rules.CanChangeImageLayout(Image(), &drawing));
    EXPECT_EQ(pages(drawing), "-y----y-y");
    EXPECT_EQ(pages(overlay), "-y-yyy---");
    configuration.Tree.SetFoldDefault(false);
    EXPECT_EQ(pages(drawing), "-y---y--y");

    drawing.PassThrough = 0;
    EXPECT_TRUE(rules.CanConvertImage(drawing));
}

} // namespace
} // namespace shopfloor
