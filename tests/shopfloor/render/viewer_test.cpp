#include "shopfloor/render/ui/viewer_window.h"

#include "platform/error.h"
#include "platform/messenger.h"
#include "rzm/library/make_document.h"
#include "rzm/library/overlays.h"
#include "shopfloor/jobs/ui/job_command_ids.h"
#include "shopfloor/jobs/ui/job_feature.h"
#include "shopfloor/jobs/ui/job_window.h"
#include "shopfloor/output/ui/layout_sheet.h"
#include "shopfloor/output/ui/print_feature.h"
#include "shopfloor/pens/ui/pen_sheet.h"
#include "shopfloor/pens/ui/pen_window.h"
#include "shopfloor/render/ui/viewer_command_ids.h"
#include "shopfloor/render/view_edits.h"
#include "shopfloor/shell/station.h"
#include "shopfloor/shell/ui/main_frame.h"
#include "shopfloor/shell/ui/workspace.h"
#include "support/folders.h"
#include "support/shell.h"
#include "support/ui/windows.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

#include <QClipboard>
#include <QLocale>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>

namespace shopfloor::render {
namespace {

namespace id = cmd::view;
using records::Image;

/// A job of a plot, a scan and an unmarked plot, with the first in the viewer.
class Viewer : public testing::Test {
protected:
    void SetUp() override
    {
        InstallViewer(workspace);
        output::PrintFeature::Of(workspace);
        frame.resize(1400, 1000);
        frame.show();
        auto& jobs = jobs::JobFeature::Of(workspace);
        jobWindow = &jobs.GetCurrentJobView();
        plan = jobs.AddFileToCurrentJob(test::SourcePath("data/samples/floor_plan.plt"));
        jobs.AddFileToCurrentJob(test::SourcePath("data/samples/flange.pdf"))->Visible = false;
        scan = jobs.AddFileToCurrentJob(test::SourcePath("data/samples/elevation_scan.tif"));
        jobWindow->GetJob().SetCurrent(*plan);
        ASSERT_TRUE(workspace.Commands().Run(cmd::ViewDrawing));
        viewer = workspace.DocumentsOf<CViewFrame>().at(0);
        workspace.Maximise(*viewer);
        QCoreApplication::processEvents();
    }

    const Viewport& View() const { return viewer->View().GetViewport(); }
    void Run(int command) { ASSERT_TRUE(workspace.Commands().Run(command)) << command; }

    /// The pixel at a point of the paper.
    QPoint At(QPoint dots) const { return View().Paper().topLeft() + dots * View().Zoom(); }

    void Drag(QPoint from, QPoint to)
    {
        QWidget* area = viewer->View().viewport();
        QTest::mousePress(area, Qt::LeftButton, {}, from);
        QTest::mouseMove(area, to);
        QTest::mouseRelease(area, Qt::LeftButton, {}, to);
    }

    /// Within what two pixels of the fitted view stand for.
    void ExpectNear(QPoint actual, QPoint expected) const
    {
        EXPECT_LT((actual - expected).manhattanLength(), 50) << actual.x() << ", " << actual.y();
    }

    int InkIn(const QRect& area) const
    {
        const QImage picture = viewer->View().viewport()->grab(area).toImage();
        int ink = 0;
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x)
                ink += qGray(picture.pixel(x, y)) < 100;
        }
        return ink;
    }

    shell::Station station;
    shell::MainFrame frame{station};
    shell::Workspace& workspace = frame.GetWorkspace();
    jobs::JobWindow* jobWindow = nullptr;
    CViewFrame* viewer = nullptr;
    Image* plan = nullptr;
    Image* scan = nullptr;
};

TEST_F(Viewer, FitsZoomsAndPans)
{
    test::Snapshot(frame, "viewer");
    const QRect window = viewer->View().viewport()->rect();
    EXPECT_EQ(viewer->Title(), "floor_plan.plt");
    EXPECT_TRUE(window.contains(View().Paper()));
    EXPECT_GT(View().Paper().height(), window.height() * 3 / 4);
    EXPECT_GT(InkIn(View().Paper()), 4000);

    const double fitted = View().Zoom();
    Drag(At({4000, 3000}), At({6000, 4000}));
    EXPECT_GT(View().Zoom(), 3 * fitted);
    ExpectNear(View().OnPaper(window.center()), {5000, 3500});
    test::Snapshot(frame, "viewer_zoomed");

    Run(id::Pan);
    const QPoint before = View().Scroll();
    Drag({300, 300}, {200, 250});
    EXPECT_EQ(View().Scroll() - before, QPoint(100, 50));
    QTest::keyClick(&viewer->View(), Qt::Key_0);
    EXPECT_EQ(View().Zoom(), fitted);
}

TEST_F(Viewer, DragsChangeTheDrawingWhereTheyAreMadeAndCanBeUndone)
{
    for (Image* drawing : {plan, scan}) {
        for (const int turn : {0, int{id::Rotate90}, int{id::Rotate180}, int{id::Mirror}}) {
            SCOPED_TRACE(drawing->FileName + std::to_string(turn));
            if (turn)
                Run(turn);
            const QRect extents = ExtentsOnPaper(*drawing);
            Run(id::MoveDrawing);
            Drag(At({1000, 1000}), At({1600, 1300}));
            ExpectNear(ExtentsOnPaper(*drawing).topLeft() - extents.topLeft(), {600, 300});

            Run(id::BlankWindow);
            Drag(At({2000, 1500}), At({3000, 2500}));
            ExpectNear(WindowOnPaper(*drawing).topLeft(), {2000, 1500});
            ExpectNear(WindowOnPaper(*drawing).bottomRight(), {3000, 2500});

            Run(id::ScaleToArea);
            Drag(At({2000, 1500}), At({3000, 2500}));
            const QRect enlarged = WindowOnPaper(*drawing);
            EXPECT_NEAR(enlarged.height(), std::min(drawing->PaperWidth, drawing->PaperHeight), 20);
            ExpectNear(enlarged.center(), QPoint(drawing->PaperWidth, drawing->PaperHeight) / 2);

            for (int step = 0; step < 3; ++step)
                Run(cmd::Undo);
            EXPECT_EQ(ExtentsOnPaper(*drawing), extents);
            EXPECT_FALSE(drawing->WhiteOutFlag);
        }
        Run(id::Next);
    }
    EXPECT_TRUE(jobWindow->IsModified());
}

TEST_F(Viewer, AClipWindowHidesTheRestUntilItIsChosenAgain)
{
    const QRect outside(At({5000, 4000}), At({9000, 9000}));
    Run(id::ClipWindow);
    Drag(At({1000, 1000}), At({2000, 2000}));
    test::Snapshot(frame, "viewer_clipped");
    EXPECT_EQ(InkIn(outside), 0);
    Run(id::ClipWindow);
    EXPECT_GT(InkIn(outside), 500);
}

TEST_F(Viewer, APrintKeepsOnlyTheClipWindow)
{
    records::PrinterOptions& options = station.Values().Printer;
    options.CalsOutMode = records::OutputMode::File;
    options.CalsOutDirectory = test::Scratch("out");
    options.CalsOutResolution = 50;
    options.FileFormat = 1;
    scan->Visible = false;

    Run(id::ClipWindow);
    Drag(At({2000, 1600}), At({6000, 4400}));
    workspace.Activate(*jobWindow);
    const platform::ScopedUnattended unattended;
    ASSERT_TRUE(jobWindow->Commands().Run(cmd::PrintRasterFile));

    // The ink's box on the sheet, at 8 dots a pixel, lies within the window.
    const std::string ink =
        test::Shell("convert out/* -trim -format '%X %Y %w %h' info: 2>/dev/null");
    int left = 0, top = 0, width = 0, height = 0;
    ASSERT_EQ(std::sscanf(ink.c_str(), "+%d +%d %d %d", &left, &top, &width, &height), 4) << ink;
    EXPECT_GE(left, 2000 / 8 - 2);
    EXPECT_GE(top, 1600 / 8 - 2);
    EXPECT_LE(left + width, 6000 / 8 + 2);
    EXPECT_LE(top + height, 4400 / 8 + 2);
    EXPECT_GT(width * height, 300 * 200) << "the window's own part comes out";
}

TEST_F(Viewer, StepsOverUnmarkedDrawingsAndClosesWithItsOwn)
{
    Run(id::Next);
    EXPECT_EQ(viewer->Item(), scan);
    test::Snapshot(frame, "viewer_scan");
    Run(id::GreyDisplay);
    test::Snapshot(frame, "viewer_grey");
    EXPECT_TRUE(station.Tree().GetSettingBool("VIEWER/GRAYSCALEVIEWER") ==
                viewer->View().Options().grey);
    Run(id::Previous);
    Run(id::Previous);
    EXPECT_EQ(viewer->Item(), plan);
    jobWindow->GetJob().ForgetImage(*plan);
    QCoreApplication::processEvents();
    EXPECT_TRUE(workspace.DocumentsOf<CViewFrame>().empty());

    workspace.Activate(*jobWindow);
    jobWindow->GetJob().SetCurrent(*scan);
    Run(cmd::ViewDrawing);
    workspace.Discard(*jobWindow);
    EXPECT_TRUE(workspace.Documents().empty());
}

TEST_F(Viewer, ShowsALayeredDocumentAsItsPageWithItsStampsUntilItMovesOn)
{
    test::Shell("convert -size 600x300 xc:white -fill black -draw 'rectangle 20,20 580,280' "
                "-monochrome -compress group4 stamp.tif");
    const std::string file = test::Scratch("sheet.rzm").string();
    ASSERT_TRUE(rzm::MakeRZM(file, test::SourcePath("data/samples/elevation_scan.tif").string(), "",
                             "", 0, false));
    ASSERT_TRUE(rzm::AddOverlayToRZM(
        file, "", {.file = test::Scratch("stamp.tif").string(), .name = "Approved"}));
    Image* document = jobs::JobFeature::Of(workspace).AddFileToCurrentJob(file);
    ASSERT_TRUE(document);

    Run(id::Next);
    Run(id::Next);
    EXPECT_EQ(viewer->Item(), document);
    ASSERT_TRUE(document->ContainerPage());
    const Image* page = viewer->Shown();
    EXPECT_EQ(page, document->ContainerPage());
    ASSERT_EQ(page->Members().size(), 1u);
    EXPECT_EQ(page->Members()[0]->MemberName, "Approved");
    EXPECT_GT(InkIn(View().Paper()), 0);

    // The walk goes on from the document, and the page is let go.
    Run(id::Previous);
    EXPECT_EQ(viewer->Item(), scan);
    EXPECT_FALSE(document->ContainerPage());
}

TEST_F(Viewer, ConvertsWhatComesOntoItsSheetUnconverted)
{
    const auto becomesVectorCode = [](const Image* drawing) {
        return QTest::qWaitFor(
            [&] { return drawing->FileFormat == records::FileFormat::VectorCode; }, 60'000);
    };
    EXPECT_TRUE(becomesVectorCode(jobWindow->GetJob().AddFile(
        test::SourcePath("data/samples/floor_plan.plt"), jobs::Place::MemberOf(*plan))));
    jobWindow->RefreshDrawings();
    ASSERT_NE(plan->FileFormat, records::FileFormat::VectorCode);
    EXPECT_TRUE(becomesVectorCode(plan));
    EXPECT_THROW(workspace.Commands().Run(cmd::ClearConvertedFiles), platform::Error);
}

TEST_F(Viewer, SharesTheWorkspaceWithItsJob)
{
    Run(cmd::TileWindows);
    const QWidget& list = *jobWindow->parentWidget();
    EXPECT_LT(list.geometry().bottom(), viewer->parentWidget()->y());
    workspace.Close(*viewer);
    EXPECT_GT(list.height(), workspace.height() * 9 / 10);
}

TEST_F(Viewer, NamesThePenUnderTheCursor)
{
    Run(id::Rasterise);
    QSignalSpy prompts(&viewer->View(), &CViewView::Prompted);
    const QRect sheet = ExtentsOnPaper(*plan);
    const int frameLine = 20 * 400 / 25.4;
    const QPointF point = At({sheet.left() + frameLine, sheet.center().y()});
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QMouseEvent hover(QEvent::MouseMove, point, point, Qt::NoButton, {}, {});
    QCoreApplication::sendEvent(viewer->View().viewport(), &hover);
    const bool prompted = prompts.wait(30'000);
    QLocale::setDefault(before);
    ASSERT_TRUE(prompted);
    const std::string prompt = prompts.last().at(0).toString().toStdString();
    EXPECT_THAT(prompt, testing::StartsWith("Pen 3:"));
    EXPECT_THAT(prompt, testing::ContainsRegex("\\([0-9]+,[0-9][0-9] mm\\)"))
        << "in the operator's numbers";
}

TEST_F(Viewer, OpensTheLayoutOfItsDrawingOnThePageOfThePaperOrOfTheDrawing)
{
    using output::CFinalSheet;
    for (const auto& [command, page] :
         {std::pair{int{cmd::LayoutPaperSize}, int{CFinalSheet::FinalSizeIndex}},
          {int{cmd::LayoutDrawingSize}, int{CFinalSheet::OrigSizeIndex}}}) {
        jobWindow->GetJob().SetCurrent(*scan);
        std::optional<int> shown;
        const Image* edited = nullptr;
        test::WhenModal([&](QWidget& window) {
            auto& sheet = dynamic_cast<CFinalSheet&>(window);
            shown = sheet.CurrentPage();
            edited = jobWindow->GetJob().Current();
            sheet.reject();
        });
        Run(command);
        EXPECT_EQ(shown, page) << command;
        EXPECT_EQ(edited, plan) << command;
    }
}

TEST_F(Viewer, ItsPenModeEditsThePenOfTheClickedLineInItsSet)
{
    pens::InstallPenSets(workspace);
    const QRect sheet = ExtentsOnPaper(*plan);
    const int frameLine = 20 * 400 / 25.4;
    const QPoint onFrame = At({sheet.left() + frameLine, sheet.center().y()});
    std::optional<int> edited;
    int page = -1;
    test::WhenModal([&](QWidget& sheet) {
        const auto windows = workspace.DocumentsOf<pens::CPenView>();
        if (windows.size() == 1)
            edited = windows.front()->Table().currentIndex().row();
        page = test::Child<QTabWidget>(sheet, "pages").currentIndex();
    });
    Run(id::PickPen);
    EXPECT_EQ(viewer->View().Mode(), MouseMode::Point);
    QTest::mouseClick(viewer->View().viewport(), Qt::LeftButton, {}, onFrame);
    QTest::qWait(50);
    EXPECT_EQ(edited, 3);
    EXPECT_EQ(page, pens::CPenSheet::WidthPage) << "the page of the pen's look";
    // The set's window, which the click opened, has gone again, and so has the mode.
    EXPECT_TRUE(workspace.DocumentsOf<pens::CPenView>().empty());
    EXPECT_EQ(viewer->View().Mode(), MouseMode::None);
}

/// A plot of 60000 lines, drawn from left to right over the sheet, in the viewer in its pens'
/// colours.
class BusyViewer : public Viewer {
protected:
    void SetUp() override
    {
        Viewer::SetUp();
        std::string plot = "IN;SP1;PU0,0;PD";
        for (int x = 0; x < 60'000; ++x)
            plot += fmt::format("{},{},", x, x % 2 == 0 ? 20'000 : 0);
        plot.back() = ';';
        busy = jobs::JobFeature::Of(workspace).AddFileToCurrentJob(
            test::WriteScratch("busy.plt", plot).string());
        jobWindow->GetJob().SetCurrent(*busy);
        workspace.Activate(*jobWindow);
        ASSERT_TRUE(workspace.Commands().Run(cmd::ViewDrawing));
        for (CViewFrame* frame : workspace.DocumentsOf<CViewFrame>())
            if (frame->Title() == "busy.plt")
                viewer = frame;
        ASSERT_EQ(viewer->Title(), "busy.plt");
        workspace.Maximise(*viewer);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return busy->FileFormat == records::FileFormat::VectorCode; }, 60'000));
        // In grey or rasterised, vector code is drawn in bands, which run to their end.
        DisplayOptions inPens = View().Options();
        inPens.grey = inPens.rasterise = false;
        View().SetOptions(inPens);
    }

    /// Renders the view anew while the mouse buttons are held as `held` says, one state for each
    /// look, the last one for the rest.
    void RenderWhile(std::vector<Qt::MouseButtons> held)
    {
        View().HeldButtons = [held, look = std::size_t{0}]() mutable {
            return held[std::min(look++, held.size() - 1)];
        };
        View().ZoomBy(1);
        View().viewport()->repaint();
    }

    CViewView& View() { return viewer->View(); }
    int Ink() const { return InkIn(viewer->View().GetViewport().Paper()); }

    Image* busy = nullptr;
};

TEST_F(BusyViewer, AMousePressStopsARenderingAndItsPartStaysUntilTheViewChanges)
{
    RenderWhile({Qt::NoButton});
    ASSERT_FALSE(View().WasInterrupted());
    const int whole = Ink();
    ASSERT_GT(whole, 10'000);

    struct Case {
        const char* name;
        std::vector<Qt::MouseButtons> held;
        bool stops;
    };
    const Case cases[] = {
        {"left pressed", {Qt::NoButton, Qt::NoButton, Qt::LeftButton}, true},
        {"right pressed", {Qt::NoButton, Qt::RightButton}, true},
        {"pressed again after letting go", {Qt::LeftButton, Qt::NoButton, Qt::LeftButton}, true},
        {"let go of", {Qt::LeftButton, Qt::NoButton}, false},
        {"held throughout", {Qt::LeftButton}, false},
        {"middle pressed", {Qt::NoButton, Qt::MiddleButton}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RenderWhile(c.held);
        EXPECT_EQ(View().WasInterrupted(), c.stops);
        if (c.stops)
            EXPECT_LT(Ink(), whole / 2);
        else
            EXPECT_EQ(Ink(), whole);
    }

    RenderWhile({Qt::NoButton, Qt::LeftButton});
    const int part = Ink();
    View().viewport()->repaint();
    EXPECT_TRUE(View().WasInterrupted());
    EXPECT_EQ(Ink(), part);

    // A print, or any other work on the job, is never left with half a view.
    jobWindow->WhileBusy([&] { RenderWhile({Qt::NoButton, Qt::LeftButton}); });
    EXPECT_FALSE(View().WasInterrupted());
    EXPECT_EQ(Ink(), whole);

    RenderWhile({Qt::NoButton, Qt::LeftButton});
    ASSERT_TRUE(View().WasInterrupted());
    const QImage exported = View().Picture().copy(View().GetViewport().Paper());
    int exportedInk = 0;
    for (int y = 0; y < exported.height(); ++y) {
        for (int x = 0; x < exported.width(); ++x)
            exportedInk += qGray(exported.pixel(x, y)) < 100;
    }
    EXPECT_GT(exportedInk, whole * 9 / 10);
}

TEST_F(Viewer, ExportsWhatItShows)
{
    Run(id::CopyView);
    const QImage copied = QGuiApplication::clipboard()->image();
    EXPECT_EQ(copied.size(), viewer->View().viewport()->size());

    // The metafile's bitmap, behind a BMP file header, is read back by Qt.
    viewer->SaveMetafile(test::Scratch("view.emf"));
    const std::string file = test::Slurp(test::Scratch("view.emf"));
    EXPECT_EQ(file.substr(40, 4), " EMF");
    EXPECT_EQ(platform::ByteReader(platform::AsBytes(file), 48).U32(), file.size());
    const auto bitmap =
        platform::ByteWriter().Put("BM").U32(0).U32(0).U32(54).Put(file.substr(88 + 80)).Release();
    EXPECT_EQ(QImage::fromData(bitmap).convertToFormat(copied.format()), copied);
}

} // namespace
} // namespace shopfloor::render
