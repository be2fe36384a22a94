#include "platform/files.h"
#include "platform/text.h"
#include "records/file_size_text.h"
#include "rzm/library/make_document.h"
#include "rzm/library/mini_documents.h"
#include "samples.h"
#include "shopfloor/jobs/arranging.h"
#include "shopfloor/jobs/cells.h"
#include "shopfloor/jobs/container_expansion.h"
#include "shopfloor/jobs/edits.h"
#include "shopfloor/jobs/file_list.h"
#include "shopfloor/jobs/paper_choice.h"
#include "shopfloor/jobs/reports.h"
#include "support/recording_sink.h"

#include <gmock/gmock.h>

#include <climits>
#include <limits>

namespace shopfloor::jobs {
namespace {

using namespace std::literals;
using records::FileFormat;
using records::Image;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Pair;

std::pair<int, int> PaperOf(const Image& drawing)
{
    return {drawing.PaperWidth, drawing.PaperHeight};
}

class JobTest : public testing::Test {
protected:
    JobTest() { values.Job.AutoPaperSize = true; }

    std::string Copies() const
    {
        std::string copies;
        for (const Image* drawing : job.AllDrawings())
            copies += std::to_string(drawing->Copies);
        return copies;
    }

    Configuration configuration = Configuration::Start();
    WorkingValues& values = configuration.Values;
    JobContext context{configuration};
    Job job{context};
    test::RecordingSink sink;
};

TEST_F(JobTest, FilesThatCannotBeAddedAreNamedAndTheOthersAreAdded)
{
    const std::string tooLong = Plot(std::string(200, 'f') + "/" + std::string(60, 'n') + ".plt");
    test::Shell("convert -size 64x64 plasma: -compress lzw lzw.tif");
    job.AddFileList({Plot("a.plt"), "gone.plt", tooLong, test::Scratch("lzw.tif"),
                     test::WriteScratch("tiny.bin", "?"), Tiff("b.tif")});

    EXPECT_EQ(Outline(job.Drawings()), "a lzw tiny b");
    EXPECT_TRUE(Named(job, "a").Visible && Named(job, "b").Visible);
    EXPECT_FALSE(Named(job, "lzw").Visible || Named(job, "tiny").Visible);
    EXPECT_THAT(sink.Texts(),
                ElementsAre(HasSubstr("gone.plt"), HasSubstr("too long"), HasSubstr("lzw.tif")));
    EXPECT_EQ(job.AddFileOnce(test::Scratch("A.PLT")), nullptr);
}

TEST_F(JobTest, FilesKeepTheirOrderWhereverTheyAreAdded)
{
    Build(job, "a(x) b");
    records::CadProcessing choices{.Scale = 48};
    Named(job, "a").ProcessingSettings.Set(choices);

    job.AddFileList({Plot("p.plt"), Plot("q.plt")}, Place::After(Named(job, "x")));
    job.AddFileList({Plot("v.plt"), Plot("w.plt")}, Place::Before(Named(job, "x")));
    job.AddFileList({Plot("e.plt"), Plot("f.plt")}, Place::First());
    EXPECT_EQ(Outline(job.Drawings()), "e f a(v w x) p q b");
    EXPECT_EQ(Named(job, "q").ProcessingSettings.Cad().Scale, 48);
}

TEST_F(JobTest, AConvertedDrawingKeepsTheNameItCameWithUntilItIsRenamed)
{
    Image* drawing = job.AddFile(Plot("floor_plan.plt"));
    ASSERT_TRUE(job.ConvertImage(drawing).ready);
    ASSERT_TRUE(platform::EqualsNoCase(platform::ExtensionOf(drawing->FileName), ".JUV"));
    EXPECT_EQ(CellText(*drawing, Column::Name, configuration), "floor_plan.plt");

    job.RenameFile(*drawing, test::Scratch("plan.JUV"));
    EXPECT_EQ(CellText(*drawing, Column::Name, configuration), "plan.JUV");
}

TEST_F(JobTest, PreprocessedVectorCodeIsUsedUnlessItIsOlder)
{
    const std::string plot = Plot("x.plt");
    Image* drawing = job.AddFile(plot);
    ASSERT_TRUE(job.ConvertImage(drawing).ready);
    const std::string beside = test::Scratch("x.JUV");
    platform::CopyFile(drawing->FileName, beside);
    values.General.PreprocessMode = true;

    platform::SetModifiedTime(beside, platform::GetFileInfo(plot)->modified);
    EXPECT_EQ(job.AddFile(plot)->FileName, beside);
    platform::SetModifiedTime(beside, platform::Now() - 1h);
    EXPECT_EQ(job.AddFile(plot)->FileName, plot);
}

TEST_F(JobTest, AConversionPassTakesInNewPagesAndReportsAFailure)
{
    job.AddFile(test::WriteScratch("two.ps",
                                   "%!PS-Adobe-3.0\n%" + std::string(100, '-') +
                                       "\n0 0 9 9 rectfill showpage 0 0 5 5 rectfill showpage\n"));
    Build(job, "a(x) b");
    job.Apply(Named(job, "b"), SetMark(false));
    const ConversionPass pass = job.ConvertAllImages();
    EXPECT_TRUE(pass.NoneFailed && pass.ConvertedAny);
    ASSERT_EQ(job.Drawings().size(), 4);
    EXPECT_EQ(Named(job, "x").FileFormat, FileFormat::VectorCode);
    EXPECT_EQ(Named(job, "b").FileFormat, FileFormat::Hpgl2);
    EXPECT_THAT(PaperOf(Named(job, "a")), Pair(6800, 4400));

    platform::RemoveFile(job.AddFile(Plot("gone.plt"))->FileName);
    EXPECT_FALSE(job.ConvertAllImages().NoneFailed);
}

TEST_F(JobTest, TiffsGetTheirPaper)
{
    for (PaperSizeGroup& group : configuration.Papers.Groups)
        group.Entries.clear();
    configuration.Papers.Groups[0].Entries = {{11.0125, 8.5}, {11, 8.5}, {9, 8}, {4, 3}};
    configuration.Papers.UserSizes = {{20, 15}, {19, 14}};
    configuration.Papers.BuildPaperSizeDisplayList();

    const struct {
        int width, height, dpi, paperWidth, paperHeight;
    } cases[] = {
        {881, 680, 80, 4400, 3400},   // A hair too wide for the smaller sheet.
        {60, 40, 20, 3600, 3200},     // Matched as 8 by 8 inches.
        {600, 350, 10, 24000, 14400}, // Takes the whole roll.
        {280, 380, 20, 6000, 8000},   // The first of the shop's sizes, turned.
        {415, 300, 20, 8300, 6000},   // Too wide for all.
    };
    for (const auto& each : cases) {
        const Image& drawing = *job.AddFile(Tiff("t.tif", each.width, each.height, each.dpi));
        EXPECT_THAT(PaperOf(drawing), Pair(each.paperWidth, each.paperHeight)) << each.width;
        EXPECT_FALSE(drawing.Rotate90);
    }

    values.General.MaxPaperWidth = 9600;
    EXPECT_THAT(PaperOf(*job.AddFile(Tiff("t.tif", 300, 400, 10))), Pair(9600, 16000));
    values.Job.AutoPaperSize = false;
    EXPECT_TRUE(job.AddFile(test::Scratch("t.tif"))->Rotate90);
}

TEST_F(JobTest, DefaultsBeyondAnySheetGiveTheLargestLengthsAndNoNegativeOnes)
{
    values.Job.AutoPaperSize = false;
    values.Drawing.PaperWidth = 1e12;
    values.Drawing.PaperHeight = std::numeric_limits<double>::quiet_NaN();
    values.Drawing.XOffset = -1e12;

    const Image& drawing = *job.AddFile(Plot("a.plt"));
    EXPECT_THAT(PaperOf(drawing), Pair(INT_MAX, 0));
    EXPECT_EQ(drawing.XOffset, -INT_MAX);
}

TEST_F(JobTest, FiveChangesCanBeUndoneAndANewOneDropsTheRedos)
{
    Build(job, "a b");
    Image& drawing = Named(job, "a");
    for (int copies = 2; copies <= 7; ++copies)
        job.Apply(drawing, SetCopies(copies));
    while (job.CanUndo())
        job.Undo();
    EXPECT_EQ(drawing.Copies, 2);
    job.Redo();
    EXPECT_EQ(drawing.Copies, 3);

    job.Apply(Named(job, "b"), SetCopies(9));
    EXPECT_FALSE(job.CanRedo());
    job.ForgetImage(Named(job, "b"));
    job.RenameFile(drawing, test::Scratch("c.plt"));
    job.Undo();
    job.Undo();
    EXPECT_EQ(drawing.Copies, 2);
    EXPECT_TRUE(platform::FileExists(drawing.FileName));
}

TEST_F(JobTest, AChoiceShowsInItsCellAndIsThenTheCurrentOne)
{
    Image& drawing = *job.AddFile(Tiff("t.tif", 240, 360, 10));
    const std::tuple<Column, std::string, std::string> cases[] = {
        {Column::Scale, "Double size, with the paper", "Double size"},
        {Column::Scale, "70.72%", "70.7%"},
        {Column::Media, "Film", "Film"},
        {Column::Fold, "Preset 3", "Preset 3"},
        {Column::Alignment, "Bottom right", "Bottom right"},
        {Column::Rotation, "Mirrored, 180°", "Mirrored"},
        {Column::Border, "0.25 in", "0.25 in"},
    };
    for (const auto& [column, text, shown] : cases) {
        const auto choices = ChoicesOf(drawing, column, configuration, false);
        const auto choice = std::ranges::find(choices, text, &CellChoice::text);
        ASSERT_NE(choice, choices.end()) << text;
        job.Apply(drawing, *choice->edit);
        EXPECT_EQ(CellText(drawing, column, configuration), shown);
        if (!drawing.PaperFollowsScale) {
            EXPECT_TRUE(ChoicesOf(drawing, column, configuration, false)[choice - choices.begin()]
                            .isCurrent);
        }
    }
    EXPECT_EQ(CellText(drawing, Column::Paper, configuration), "48.00 x 72.00 in");
    job.Apply(drawing, SetPaper({6800, 4400}));
    EXPECT_THAT(PaperOf(drawing), Pair(4400, 6800));
}

TEST_F(JobTest, AValueThatNoListedChoiceHasMakesItsOtherChoiceTheCurrentOne)
{
    Image& drawing = *job.AddFile(Tiff("t.tif", 240, 360, 10));
    drawing.Alignment = records::Alignment::None;
    drawing.XOffset = 40;
    drawing.PaperWidth = 4321;
    drawing.BorderRemoval = true;
    drawing.BorderSize = 77;
    for (const Column column : {Column::Alignment, Column::Paper, Column::Border}) {
        const auto choices = ChoicesOf(drawing, column, configuration, false);
        ASSERT_FALSE(choices.empty());
        EXPECT_EQ(std::ranges::count(choices, true, &CellChoice::isCurrent), 1);
        EXPECT_TRUE(choices.front().isCurrent && !choices.front().edit) << choices.front().text;
    }
}

TEST_F(JobTest, AFillReachesTheMarkedDrawingsOfItsLevel)
{
    Build(job, "a(v) b(w x) c(y) d");
    Named(job, "d").Visible = false;
    Named(job, "b").Copies = 2;
    Named(job, "x").Copies = 3;

    FillColumn(job, Named(job, "b"), Column::Copies, Reach::Following);
    EXPECT_EQ(Copies(), "11213211");
    FillColumn(job, Named(job, "x"), Column::Copies, Reach::All);
    EXPECT_EQ(Copies(), "11233231");
    FillColumn(job, Named(job, "a"), Column::Mark, Reach::All);
    EXPECT_TRUE(Named(job, "d").Visible);
}

TEST_F(JobTest, DropsFollowTheLevelsOfBothRows)
{
    const std::tuple<std::string, std::string, DropMode, std::string> cases[] = {
        {"a", "b", DropMode::Move, "a(x) b c(y)"}, {"a", "b", DropMode::Copy, "a(x) a(x) b c(y)"},
        {"a", "c", DropMode::Move, "b a(x) c(y)"}, {"a", "y", DropMode::Move, "a(x) b c(y)"},
        {"a", "x", DropMode::Move, "a(x) b c(y)"}, {"b", "y", DropMode::Move, "a(x) c(b y)"},
        {"x", "c", DropMode::Move, "a b c(y x)"},  {"x", "", DropMode::Move, "a b c(y) x"},
    };
    for (const auto& [dragged, target, mode, outline] : cases) {
        Job each(context);
        Build(each, "a(x) b c(y)");
        DropDrawing(Named(each, dragged), each, target.empty() ? nullptr : &Named(each, target),
                    mode);
        EXPECT_EQ(Outline(each.Drawings()), outline) << dragged << " on " << target;
    }
    EXPECT_THAT(sink.Numbers(), ElementsAre(60072));
}

TEST_F(JobTest, MembersAreAttachedSharedDoubledAndRemoved)
{
    Build(job, "a x b c");
    IndentOutdent(job, Named(job, "x"));
    Named(job, "b").Visible = false;
    AddAsSubDrawingTo(job, Named(job, "x"), Reach::All);
    EXPECT_EQ(Outline(job.Drawings()), "a(x) b c(x)");

    Job twoUp(context);
    MakeTwoUp(job, twoUp, TwoUp::SideBySide);
    EXPECT_EQ(Outline(twoUp.Drawings()), "a(x x) b c(x x)");
    EXPECT_EQ(Named(twoUp, "a").PaperWidth, 2 * Named(job, "a").PaperWidth);
    EXPECT_EQ(Named(twoUp, "a").Members()[1]->XOffset, Named(job, "a").PaperWidth);

    IndentOutdent(job, Named(job, "x"));
    RemoveMembersOfMarked(job);
    EXPECT_EQ(Outline(job.Drawings()), "a x b c");
}

TEST_F(JobTest, ALayeredDocumentIsTakenApartIntoItsOwnFolderOnly)
{
    test::Shell("mkdir -p sheets");
    const std::string container = test::Scratch("sheets/plan.rzm");
    ASSERT_TRUE(rzm::MakeRZM(container, Tiff("scan.tif"), "", "", 0, false));
    {
        CRZM document(container.c_str(), "", 1);
        ASSERT_EQ(document.SetDrawingName(0, R"(..\..\outside\sheet.tif)"), 1);
        ASSERT_EQ(document.SetDirSheet("A-101"), 1);
        ASSERT_EQ(document.SetDirProject("Riverside"), 1);
        ASSERT_EQ(document.Close(), 1);
    }
    Image* drawing = job.AddFile(container);
    ASSERT_TRUE(drawing && drawing->FileFormat == FileFormat::Rzm);
    drawing->PaperWidth = 4400;
    drawing->PaperHeight = 3400;
    drawing->ContainerInfo.emplace().Sheet = "A-101";

    // Only an alignment that places a drawing reaches the members.
    drawing->Alignment = records::Alignment::BottomRight;
    EXPECT_THAT(ExpandContainer(job, *drawing, ""), ElementsAre(test::Scratch("sheets/sheet.tif")));
    drawing->Alignment = records::Alignment{0x03};
    EXPECT_THAT(ExpandContainer(job, *drawing, ""),
                ElementsAre(test::Scratch("sheets/sheet_1.tif")));
    EXPECT_EQ(drawing->Members()[0]->Alignment, records::Alignment::BottomRight);
    EXPECT_EQ(drawing->Members()[1]->Alignment, records::Alignment::None);
    EXPECT_THAT(job.ExpandedFiles(), ElementsAre(test::Scratch("sheets/sheet.tif"),
                                                 test::Scratch("sheets/sheet_1.tif")));
    EXPECT_FALSE(platform::FolderExists(test::Scratch("outside")));
    ASSERT_EQ(drawing->Members().size(), 2u);
    EXPECT_EQ(drawing->Members()[1]->FileName, test::Scratch("sheets/sheet_1.tif"));
    EXPECT_EQ(drawing->Members()[1]->FileFormat, FileFormat::TiffIntel);
    EXPECT_EQ(drawing->Members()[1]->PaperWidth, 4400);
    EXPECT_EQ(drawing->Members()[1]->ContainerInfo->Sheet, "A-101");
    EXPECT_FALSE(drawing->Members()[1]->PenSetFileName.empty()) << "the container has none";

    std::vector<std::string> described;
    for (const InfoLine& line : DescribeDrawing(*drawing, context).lines)
        described.push_back(line.text);
    EXPECT_THAT(described, testing::IsSupersetOf({"Sheet: A-101", "Project: Riverside"}));
    EXPECT_THAT(described, testing::Not(testing::Contains(HasSubstr("Vault"))));

    test::WriteScratch("a.job", "");
    EXPECT_EQ(NameAfterExpansion(test::Scratch("a.job")), test::Scratch("a_1.job"));
}

TEST_F(JobTest, ALayeredDocumentBringsItsPageSettingsAndOneWithoutADrawingIsRefused)
{
    const std::string full = test::Scratch("full.rzm");
    ASSERT_TRUE(rzm::MakeRZM(full, Tiff("scan.tif"), "", "", 90, false));
    ASSERT_TRUE(rzm::MakeMiniRZM(full, "", test::Scratch("mini.rzm")));
    values.Drawing.Scale = 3;

    const Image* document = job.AddFile(full);
    ASSERT_TRUE(document);
    EXPECT_EQ(document->Rotation(), 90);
    EXPECT_NE(document->Scale, 3) << "the page's own scale, not the job's default";
    Image* page = job.Drawings()[0].get();
    ASSERT_TRUE(job.ConvertImage(page).ready);
    ASSERT_EQ(page->Container(), document);
    EXPECT_EQ(DescribeDrawing(*page, context).title, "full.rzm");
    EXPECT_EQ(job.AddFile(test::Scratch("mini.rzm")), nullptr);
    EXPECT_EQ(Outline(job.Drawings()), "full");
    EXPECT_THAT(sink.Numbers(), ElementsAre(63965));
}

TEST_F(JobTest, VectorCodeIsDescribedWithItsPens)
{
    Image* drawing = job.AddFile(Plot("a.plt"));
    ASSERT_TRUE(job.ConvertImage(drawing).ready);
    drawing->Close();
    const InfoText info = DescribeDrawing(*drawing, context);
    EXPECT_EQ(info.lines.back().text, "Pens used: 1, 2, 7");
    EXPECT_EQ(info.pens.count(), 3);
}

TEST_F(JobTest, TheDescriptionNamesEachDocumentsOwnFormat)
{
    const std::pair<std::string, std::string> cases[] = {
        {test::WriteScratch("flange.pdf", "%PDF-1.4\n%\xe2\xe3\xcf\xd3\n1 0 obj\n<<>>\nendobj\n"
                                          "trailer\n<<>>\n%%EOF\n"),
         "Format: PDF"},
        {test::WriteScratch("flange.ps", "%!PS-Adobe-3.0\n%%Pages: 1\nshowpage\n"),
         "Format: PostScript"},
        {Plot("flange.plt"), "Format: HP-GL/2"},
    };
    for (const auto& [file, format] : cases) {
        const Image* drawing = job.AddFile(file);
        ASSERT_TRUE(drawing) << file;
        std::vector<std::string> described;
        for (const InfoLine& line : DescribeDrawing(*drawing, context).lines)
            described.push_back(line.text);
        EXPECT_THAT(described, testing::Contains(format)) << file;
    }
}

TEST_F(JobTest, TheDescriptionsSizesTakeTheOperatorsDecimalSeparator)
{
    Image* drawing = job.AddFile(Plot("a.1.plt"));
    ASSERT_TRUE(job.ConvertImage(drawing).ready);
    drawing->Close();
    drawing->Units = records::Units::Inches;
    platform::SetDecimalSeparatorSource([] { return std::string(","); });
    const InfoText info = DescribeDrawing(*drawing, context);
    const std::string fileSize = records::FileSizeText(1'500);
    platform::SetDecimalSeparatorSource(nullptr);

    std::string described;
    for (const InfoLine& line : info.lines)
        described += line.text + "\n";
    EXPECT_THAT(described, HasSubstr("Paper Size: 17,00 x 11,00 in\n"));
    EXPECT_THAT(described, HasSubstr("Drawing Size: 17,00 x 11,00 in\n"));
    EXPECT_THAT(described, HasSubstr("Extents: 0,00, 0,00 to 17,00, 11,00 in\n"));
    EXPECT_THAT(described, HasSubstr("a.1.plt\n")) << "a name keeps its points";
    EXPECT_EQ(fileSize, "1,50 KB");
}

TEST(InfoText, LinesBreakAfterTheirCaptionFirst)
{
    const auto fits = [](std::string_view piece) { return piece.size() <= 14; };
    EXPECT_THAT(WrapLine({"Pen set: a b c d", WrapKind::AfterCaption}, fits),
                ElementsAre("Pen set:", "a b c d"));
    EXPECT_THAT(WrapLine({"Pen set: a b c d", WrapKind::Words}, fits),
                ElementsAre("Pen set: a b ", "c d"));
    EXPECT_THAT(WrapLine({"ääääääääää", WrapKind::Path}, fits), ElementsAre("äääääää", "äää"));
}

TEST(FileList, RelativePathsStartAtTheListFile)
{
    EXPECT_THAT(
        ReadListFile(test::WriteScratch("list", "MOVE \"/a b.plt\" /done\r\n\r\nc d.plt\n")),
        ElementsAre("/a b.plt", test::Scratch("c d.plt")));
}

TEST(ColumnLayout, TenWidthsAreStoredWithAndWithoutTheFoldColumn)
{
    EXPECT_THAT(ColumnLayout(true).Stored(),
                ElementsAre(120, 35, 105, 55, 105, 50, 95, 80, 40, 60));
    ColumnLayout layout(false);
    layout.Restore(ColumnLayout(true).Stored());
    EXPECT_EQ(layout.Width(layout.IndexOf(Column::Border)), 60);
    EXPECT_EQ(layout.Width(layout.IndexOf(Column::PassThrough)), 50);
}

} // namespace
} // namespace shopfloor::jobs
