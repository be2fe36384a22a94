#include "bench.h"

namespace shopfloor {
namespace {

std::string Page(int width, int height)
{
    return fmt::format(
        "<< /PageSize [{} {}] >> setpagedevice 9 9 moveto 60 60 lineto stroke showpage\n",
        width * 72, height * 72);
}

class PostScript : public InputTest {
protected:
    Image& AddDocument(std::string_view name, const std::string& body)
    {
        return Add(name, fmt::format("%!PS\n%{:100}\n{}", "", body));
    }

    void ChooseSoftware(int type)
    {
        ASSERT_TRUE(
            configuration.Tree.SetSettingInt("FILE_PROCESSING/POSTSCRIPT/SOFTWARE_TYPE", type));
    }

    static std::string Pdf(const std::string& body)
    {
        test::WriteScratch("source.ps", body);
        test::Shell("gs -q -sDEVICE=pdfwrite -dAutoRotatePages=/None -dCompatibilityLevel=1.4 -o "
                    "made.pdf source.ps");
        return test::Slurp(test::Scratch("made.pdf"));
    }

    /// A converter that records its arguments, and can copy $PAGE.
    static std::string FakeProgram(std::string_view name, std::string_view body)
    {
        test::Shell("convert -size 200x100 xc:black -monochrome -compress group4 page.tif");
        return WriteScript(name, fmt::format("printf '%s|' \"$@\" > '{}'; PAGE='{}'\n{}",
                                             test::Scratch("arguments").string(),
                                             test::Scratch("page.tif").string(), body));
    }
};

TEST_F(PostScript, APdfOfMixedSizesBecomesItsPagesOnAFirstStart)
{
    Set("POSTSCRIPT/POSTSCRIPTDUMP", test::Scratch("100% dump"));
    const std::string pdf = Add("a/-plan.pdf", Pdf(Page(3, 2) + Page(2, 4) + Page(1, 1))).FileName;
    ASSERT_TRUE(Convert(drawings.front()).ready);
    const std::string ps = AddDocument("b/-plan.ps", Page(6, 1)).FileName;
    ASSERT_TRUE(Convert(drawings.back()).ready);

    ASSERT_THAT(FileNames(),
                ElementsAre("-plan_P1.TIF", "-plan_P2.TIF", "-plan_P3.TIF", "-plan_1_P1.TIF"));
    const char* sizes[] = {"Width: 1200 Image Length: 800", "Width: 800 Image Length: 1600",
                           "Width: 400 Image Length: 400", "Width: 2400 Image Length: 400"};
    for (const char** size = sizes; const Image& drawing : drawings)
        EXPECT_THAT(test::Shell("tiffinfo '" + drawing.FileName + "'"), HasSubstr(*size++));
    EXPECT_EQ(drawings.front().Width, 1200);
    // Each page is the customer's document for the books.
    const std::array documents = {pdf, pdf, pdf, ps};
    for (const std::string* document = documents.data(); const Image& drawing : drawings)
        EXPECT_EQ(drawing.SourceDocument, *document++);
    EXPECT_EQ(platform::ListFolder(test::Scratch("100% dump")).size(), 4U);
    EXPECT_THAT(boxes.Numbers(), IsEmpty());
}

TEST_F(PostScript, AnEncapsulatedDrawingIsNotCutToAnOfficePage)
{
    Image& drawing = Add("plan.eps", "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 72 72 1512 144\n"
                                     "%%EndComments\n72 72 moveto 1512 144 lineto stroke\n%%EOF\n");
    ASSERT_TRUE(Convert(drawing).ready);
    EXPECT_EQ(drawing.Width, 8000);
    EXPECT_EQ(drawing.Height, 400);
}

TEST_F(PostScript, ADocumentThatFailsAnywhereIsNotConverted)
{
    std::string lostPage = Pdf(Page(1, 1) + Page(1, 1));
    lostPage.replace(lostPage.rfind("/Contents ") + 10, 2, "99");
    Add("lost.pdf", lostPage);
    AddDocument("cut.ps", Page(1, 1) + "nonsense " + Page(1, 1));
    AddDocument("empty.ps", "");
    AddDocument("evil.ps",
                fmt::format("({}) (w) file pop {}", test::Scratch("planted").string(), Page(1, 1)));

    // Ghostscript lets a document write below its own temporary folder.
    std::filesystem::create_directory(test::Scratch("tmp"));
    setenv("TMPDIR", test::Scratch("tmp").c_str(), 1);
    for (Image& drawing : drawings)
        EXPECT_EQ(Convert(drawing).code, ConversionStopped) << drawing.FileName;
    unsetenv("TMPDIR");

    EXPECT_THAT(FileNames(), ElementsAre("lost.pdf", "cut.ps", "empty.ps", "evil.ps"));
    EXPECT_THAT(boxes.Numbers(), ElementsAre(61652, 61652, 61652, 61652));
    EXPECT_THAT(ConvertedFiles(), IsEmpty());
    EXPECT_FALSE(platform::FileExists(test::Scratch("planted")));
}

TEST_F(PostScript, CancelEndsADocumentThatNeverWould)
{
    CancelSteps();
    EXPECT_TRUE(Convert(AddDocument("loop.ps", Page(1, 1) + "{} loop")).cancelled);
    EXPECT_THAT(FileNames(), ElementsAre("loop.ps"));
    EXPECT_THAT(ConvertedFiles(), IsEmpty());
}

TEST_F(PostScript, GhostscriptIsLookedForOnlyWhenTheOperatorAgrees)
{
    Set("POSTSCRIPT/SOFTWARE_GHOSTSCRIPT", "");
    const test::RecordingSink answers{platform::Answer::No, platform::Answer::Yes};
    Image& drawing = AddDocument("plan.ps", Page(1, 1));
    EXPECT_EQ(Convert(drawing).code, NothingConverted);
    EXPECT_TRUE(Convert(drawing).ready);
    EXPECT_TRUE(Convert(AddDocument("next.ps", Page(1, 1))).ready);
    EXPECT_THAT(answers.Numbers(), ElementsAre(63882, 63882));
}

TEST_F(PostScript, AnotherProgramsPagesAreTakenByNumberAndNothingElse)
{
    const std::string old = test::WriteScratch("dump/old.tif", "another job's");
    Set("POSTSCRIPT/POSTSCRIPTDUMP", test::Scratch("dump"));
    ChooseSoftware(2);
    Set("POSTSCRIPT/SOFTWARE_OTHER",
        FakeProgram(
            "my tools/conv",
            R"(cd "${PAGE%/*}/dump"; cp "$PAGE" p10.tif; convert "$PAGE" -crop 50x100+0+0 p9.tif)") +
            " -x");

    Image& drawing = AddDocument("plan.ps", "");
    drawing.Scale = 0;
    drawing.PaperWidth = 12'000;
    configuration.Values.Job.AutoPaperSize = false;
    ASSERT_TRUE(Convert(drawing).ready);
    EXPECT_EQ(test::Slurp(test::Scratch("arguments")), "-x|" + test::Scratch("plan.ps|").string());
    ASSERT_THAT(FileNames(), ElementsAre("plan_P1.TIF", "plan_P2.TIF"));
    EXPECT_EQ(drawing.Width, 50);
    EXPECT_EQ(drawings.back().Scale, 0);
    EXPECT_EQ(drawings.back().PaperWidth, 12'000);
    EXPECT_TRUE(platform::FileExists(old));
}

TEST_F(PostScript, TheMakersProgramsScaleAndReportErrors)
{
    ChooseSoftware(3);
    const std::string key = "POSTSCRIPT/SOFTWARE_WUQ_POSTSCRIPT3_CONVERTER";
    Set(key,
        FakeProgram("ps3", R"(cp "$PAGE" "$6/1.tif"; touch "$6/2.tif"; cp "$PAGE" "$6/3.tif")") +
            " -G %s");
    Image& halved = AddDocument("half.ps", "");
    halved.Scale = 0.5;
    ASSERT_TRUE(Convert(halved).ready);
    EXPECT_THAT(test::Slurp(test::Scratch("arguments")),
                testing::StartsWith("-G|-A50|-r|400|-o|/"));
    EXPECT_EQ(halved.Scale, 1);

    Set(key, FakeProgram("wuq_psi",
                         R"(cp "$PAGE" "$7/1.tif"; echo '%%[ Error: limitcheck ]%%' > "$5")"));
    Image& fitted = AddDocument("fit.ps", "");
    fitted.Scale = 0;
    EXPECT_EQ(Convert(fitted).code, ConversionStopped);
    EXPECT_THAT(test::Slurp(test::Scratch("arguments")),
                testing::StartsWith("-s|36.000000,24.000000|-G|-e|JOB.ERR|-o|/"));
    EXPECT_THAT(boxes.Texts(), ElementsAre(testing::EndsWith("\nError: limitcheck ")));
    EXPECT_THAT(FileNames(), ElementsAre("half_P1.TIF", "fit.ps"));
}

} // namespace
} // namespace shopfloor
