#include "../samples.h"
#include "platform/files.h"
#include "platform/message_window.h"
#include "platform/messenger.h"
#include "platform/named_objects.h"
#include "shopfloor/jobs/ui/drawing_files.h"
#include "shopfloor/jobs/ui/file_associations.h"
#include "shopfloor/jobs/ui/job_command_ids.h"
#include "shopfloor/jobs/ui/job_feature.h"
#include "shopfloor/jobs/ui/job_grid.h"
#include "shopfloor/jobs/ui/job_info_bar.h"
#include "shopfloor/jobs/ui/job_window.h"
#include "shopfloor/shell/station.h"
#include "shopfloor/shell/ui/main_frame.h"
#include "support/recording_sink.h"
#include "support/ui/windows.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPrinter>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include <gmock/gmock.h>

namespace shopfloor::jobs {
namespace {

using platform::Answer;
using records::Image;
using test::Child;

class JobWindowTest : public testing::Test {
protected:
    JobWindowTest()
    {
        frame.resize(1700, 900);
        frame.show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&frame));
        window = &feature.GetCurrentJobView();
    }

    Job& GetJob() const { return window->GetJob(); }
    CGrid& Grid() const { return window->Grid(); }
    std::string Rows() const { return Outline(GetJob().Drawings()); }

    QPoint Cell(std::string_view stem, Column column = Column::Name) const
    {
        return Grid()
            .visualRect(
                Grid().Model().IndexOf(Named(GetJob(), stem), Grid().Layout().IndexOf(column)))
            .center();
    }

    void ClickCell(std::string_view stem, Column column,
                   Qt::MouseButton button = Qt::LeftButton) const
    {
        QTest::mouseClick(Grid().viewport(), button, {}, Cell(stem, column));
    }

    /// To whichever editor is open, else to the grid.
    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) const
    {
        QWidget* editor = Grid().indexWidget(Grid().currentIndex());
        QTest::keyClick(editor ? editor : &Grid(), key, modifiers);
        QTest::qWait(1);
    }

    void Drag(std::string_view stem, Qt::MouseButton button, const CGrid& target, QPoint to) const
    {
        QWidget* rows = Grid().viewport();
        to = rows->mapFromGlobal(target.viewport()->mapToGlobal(to));
        QTest::mousePress(rows, button, {}, Cell(stem));
        QTest::mouseMove(rows, to);
        QTest::mouseRelease(rows, button, {}, to);
    }

    static void ChooseFromMenu(const QString& text)
    {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        test::Snapshot(*menu, "job-menu-" + text.left(3).remove('&'));
        for (QAction* line : menu->actions()) {
            if (line->text() == text) {
                menu->setActiveAction(line);
                return QTest::keyPress(menu->windowHandle(), Qt::Key_Return);
            }
        }
        FAIL() << "no line " << text.toStdString();
    }

    static void ChooseFolder(const std::string& folder)
    {
        platform::CreateFolders(folder);
        test::WhenModal([folder](QWidget& dialog) {
            Child<QLineEdit>(dialog, "fileNameEdit").setText(QString::fromStdString(folder));
            static_cast<QDialog&>(dialog).accept();
        });
    }

    shell::Station station;
    shell::MainFrame frame{station};
    shell::Workspace& workspace = frame.GetWorkspace();
    JobFeature& feature = JobFeature::Of(workspace);
    JobWindow* window = nullptr;
};

TEST_F(JobWindowTest, DroppedFilesAreAddedViewedAndDescribed)
{
    QMimeData files;
    QList<QUrl> urls;
    for (const std::string& path :
         {Plot("Ground floor.plt"), Tiff("Site survey.tif", 720, 480), Plot("Roof.plt")})
        urls.append(QUrl::fromLocalFile(QString::fromStdString(path)));
    files.setUrls(urls);
    QDragEnterEvent enter({9, 9}, Qt::MoveAction | Qt::CopyAction, &files, Qt::LeftButton, {});
    QDropEvent drop({9, 9}, Qt::MoveAction | Qt::CopyAction, &files, Qt::LeftButton, {});
    QApplication::sendEvent(Grid().viewport(), &enter);
    QApplication::sendEvent(Grid().viewport(), &drop);
    ASSERT_EQ(Rows(), "Ground floor Site survey Roof");
    GetJob().AddFile(Plot("Approved.plt"), Place::MemberOf(Named(GetJob(), "Site survey")));
    Named(GetJob(), "Roof").Visible = false;

    const Image* shown = nullptr;
    feature.ShowDrawing = [&](JobWindow&, Image& drawing) { shown = &drawing; };
    QTest::mouseDClick(Grid().viewport(), Qt::LeftButton, {}, Cell("Ground floor"));
    ASSERT_EQ(shown, GetJob().Drawings()[0].get());
    EXPECT_EQ(shown->FileFormat, records::FileFormat::VectorCode);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Child<QListWidget>(frame, "pens").count() == 3; }));
    QTest::qWait(400);
    test::Snapshot(frame, "job-window");

    ClickCell("Approved", Column::Scale);
    EXPECT_EQ(window->StatusPanes()[0].text, "Drawing 2 of 3, overlay 1 (1 in the job)");
}

TEST_F(JobWindowTest, TheStatusBarSaysWhoseJobItIsTakenFor)
{
    // A new job starts with the station's defaults: the order of the job last sent.
    station.Values().Contact.Company = "Big Co";
    station.Values().Contact.Contact = "Buyer One";
    JobWindow& fresh = feature.Show(std::make_unique<Job>(feature.Context()));
    ASSERT_FALSE(fresh.StatusPanes().empty());
    EXPECT_EQ(fresh.StatusPanes().back().text, "For: Big Co, Buyer One");
    EXPECT_EQ(fresh.StatusPanes().back().command, cmd::EditOrderForm);
    EXPECT_TRUE(QTest::qWaitFor([&] {
        const auto panes = frame.findChildren<QToolButton*>();
        return std::ranges::any_of(panes, [](const QToolButton* pane) {
            return pane->isVisible() && pane->text() == "For: Big Co, Buyer One";
        });
    }));
}

TEST_F(JobWindowTest, CopiesAreTypedFilledAndUndone)
{
    Build(GetJob(), "a b c");
    ClickCell("a", Column::Name);
    for (const Qt::Key key : {Qt::Key_Right, Qt::Key_2, Qt::Key_5, Qt::Key_0, Qt::Key_Down})
        Press(key);
    EXPECT_EQ(Named(GetJob(), "a").Copies, 250);
    ASSERT_EQ(GetJob().Current(), &Named(GetJob(), "b"));

    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Minus, Qt::Key_7, Qt::Key_Return})
        Press(key);
    Press(Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(Named(GetJob(), "c").Copies, 7);
    EXPECT_EQ(Named(GetJob(), "a").Copies, 250);

    workspace.Commands().Refresh();
    Press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Named(GetJob(), "b").Copies, 1);
}

TEST_F(JobWindowTest, AChoiceIsMadeInTheListOrTheMenu)
{
    Build(GetJob(), "a");
    const Image& drawing = Named(GetJob(), "a");
    for (const Qt::Key last : {Qt::Key_Escape, Qt::Key_Return}) {
        QTest::mouseDClick(Grid().viewport(), Qt::LeftButton, {}, Cell("a", Column::Media));
        QAbstractItemView* list = Child<QComboBox>(Grid(), "cellEditor").view();
        ASSERT_TRUE(QTest::qWaitFor([&] { return list->isVisible(); }));
        QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, last);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !Grid().findChild<QComboBox*>(); }));
        EXPECT_EQ(drawing.Media,
                  last == Qt::Key_Return ? records::Media::Vellum : records::Media::Bond);
    }

    ClickCell("a", Column::Alignment, Qt::RightButton);
    ChooseFromMenu("Top right");
    EXPECT_EQ(drawing.Alignment, records::Alignment::TopRight);
}

// The current cell has the highlight only where a change would count: in a drawing that is
// marked for printing.
TEST_F(JobWindowTest, TheCurrentCellOfAnUnmarkedDrawingIsGrey)
{
    Build(GetJob(), "a");
    Image& drawing = Named(GetJob(), "a");
    ClickCell("a", Column::Copies);
    const auto shownGrey = [&] {
        Grid().viewport()->repaint();
        const QPoint inside = Cell("a", Column::Copies) - QPoint(20, 0);
        return Grid().viewport()->grab().toImage().pixelColor(inside).hsvSaturation() == 0;
    };
    for (const bool marked : {true, false}) {
        drawing.Visible = marked;
        GetJob().DrawingChanged(drawing);
        EXPECT_EQ(shownGrey(), !marked) << marked;
    }
}

TEST_F(JobWindowTest, NumbersShowTheOperatorsDecimalSeparator)
{
    Build(GetJob(), "a");
    Image& drawing = Named(GetJob(), "a");
    drawing.Scale = 0.5;
    drawing.XOffset = drawing.HorzDPI / 4;
    const auto shown = [&](Column column) {
        const QModelIndex cell = Grid().Model().IndexOf(drawing, Grid().Layout().IndexOf(column));
        return Grid().Model().data(cell, Qt::DisplayRole).toString();
    };
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(shown(Column::Scale), "50,0%");
    EXPECT_EQ(shown(Column::Alignment), "0,25, 0,00 in");
    // The cell's choices read as the cell does.
    const auto choices = [&](Column column) {
        ClickCell("a", column);
        std::string texts;
        for (const CellChoice& choice : window->CurrentChoices())
            texts += choice.text + "|";
        return texts;
    };
    EXPECT_THAT(choices(Column::Scale), testing::HasSubstr("|33,33%|"));
    EXPECT_THAT(choices(Column::Paper), testing::HasSubstr("ANSI A: 11,0 x 8,5 in|"));
    QLocale::setDefault(before);
    EXPECT_THAT(choices(Column::Scale), testing::HasSubstr("|33.33%|"));
    EXPECT_EQ(shown(Column::Scale), "50.0%");
}

TEST_F(JobWindowTest, RowsAreDraggedWithinAJobAndIntoAnother)
{
    Build(GetJob(), "a(x) b c");
    Drag("a", Qt::LeftButton, Grid(), Cell("c"));
    EXPECT_EQ(Rows(), "b a(x) c");
    Drag("x", Qt::RightButton, Grid(), Cell("b"));
    EXPECT_EQ(Rows(), "b(x) a(x) c");
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);

    JobWindow& other = feature.Show(std::make_unique<Job>(feature.Context()));
    workspace.tileSubWindows();
    Drag("a", Qt::LeftButton, other.Grid(), {50, 50});
    EXPECT_EQ(Rows(), "b(x) c");
    EXPECT_EQ(Outline(other.GetJob().Drawings()), "a(x)");
    EXPECT_EQ(JobOf(Named(other.GetJob(), "x")), &other.GetJob());
}

TEST_F(JobWindowTest, FilesAreRenamedAndDeletedOnlyWhenTheOperatorAgrees)
{
    const test::RecordingSink sink(
        {Answer::Ok, Answer::Ok, Answer::Ok, Answer::Cancel, Answer::Ok, Answer::Ok});
    Build(GetJob(), "a b");
    for (const char* name : {"*z", "b", "c"}) { // The second is taken.
        Press(Qt::Key_Space);
        test::Type(*Grid().indexWidget(Grid().currentIndex()), name);
        Press(Qt::Key_Return);
        QTest::qWait(1);
    }
    EXPECT_EQ(Rows(), "c b");

    for (const Qt::Key key : {Qt::Key_F7, Qt::Key_Delete, Qt::Key_F7, Qt::Key_Down})
        Press(key);
    EXPECT_EQ(Rows(), "");
    EXPECT_TRUE(exists(test::Scratch("c.plt")));
    EXPECT_FALSE(exists(test::Scratch("b.plt")));
}

TEST_F(JobWindowTest, ARenameWaitsForTheOperatorWhileUnattendedWorkGoesOn)
{
    const test::RecordingSink sink({Answer::Ok});
    Build(GetJob(), "a b");
    {
        // As a queue's pass does while it shows its progress.
        const platform::ScopedUnattended pass;
        Press(Qt::Key_F2);
        test::Type(*Grid().indexWidget(Grid().currentIndex()), "c");
        Press(Qt::Key_Return);
        QTest::qWait(300);
        EXPECT_TRUE(exists(test::Scratch("a.plt"))) << "nobody was asked";
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sink.Texts().empty(); }, 30'000));
    EXPECT_THAT(sink.Texts(), testing::ElementsAre(testing::HasSubstr("a.plt to c.plt")));
    EXPECT_EQ(Rows(), "c b");
}

TEST_F(JobWindowTest, MarksColumnsAndOrderSurviveASave)
{
    Build(GetJob(), "b a");
    auto& bar = Child<QWidget>(*window, "markBar");
    QTest::mouseClick(&bar, Qt::LeftButton, {}, {5, Grid().viewport()->y() + Cell("a").y()});
    const auto clickCaption = [&](Column column, Qt::MouseButton button) {
        QTest::mouseClick(Grid().header()->viewport(), button, {}, {Cell("a", column).x(), 5});
    };
    clickCaption(Column::Scale, Qt::LeftButton);
    ChooseFromMenu("&Hide Column");
    clickCaption(Column::Name, Qt::LeftButton);
    ChooseFromMenu("&Sort by Name");
    EXPECT_EQ(Grid().currentIndex().row(), 0);

    const std::string path = test::Scratch("j.job");
    window->SaveTo(path);
    {
        const shell::LongOperation printing(station.LongOperations());
        EXPECT_FALSE(workspace.Close(*window));
        EXPECT_FALSE(window->Commands().Run(cmd::RemoveDrawing));
    }
    ASSERT_TRUE(workspace.Close(*window));
    window = static_cast<JobWindow*>(workspace.Open(path));
    EXPECT_EQ(Rows(), "a b");
    EXPECT_FALSE(Named(GetJob(), "a").Visible);
    EXPECT_TRUE(Grid().isColumnHidden(Grid().Layout().IndexOf(Column::Scale)));

    test::Click(*window, "columnSetToggle");
    EXPECT_TRUE(Grid().isColumnHidden(Grid().Layout().IndexOf(Column::Copies)));
    EXPECT_TRUE(station.Tree().GetSettingBool(SimpleColumnsKey));
}

TEST_F(JobWindowTest, ADrawingThatIsOpenedAsADocumentIsAddedToTheCurrentJob)
{
    const test::RecordingSink sink;
    EXPECT_EQ(workspace.Open(Plot("a.job")), nullptr);
    EXPECT_EQ(workspace.Open(Plot("b.plt")), nullptr);
    EXPECT_EQ(Rows(), "a b");
    EXPECT_THAT(sink.Numbers(), testing::ElementsAre(63289, 63289));
}

TEST_F(JobWindowTest, AnArchiveIsDeletedOnlyAfterItWasExtractedWhole)
{
    const test::RecordingSink sink({Answer::Yes, Answer::Yes});
    Plot("a.plt");
    test::Shell("zip whole.zip a.plt && cp whole.zip bad.zip && "
                "printf XX | dd of=bad.zip bs=1 seek=80 conv=notrunc");
    GetJob().AddFileList({test::Scratch("whole.zip"), test::Scratch("bad.zip")});
    for (const char* archive : {"whole", "bad"}) {
        ClickCell(archive, Column::Name, Qt::RightButton);
        ChooseFolder(test::Scratch(archive));
        ChooseFromMenu("&View");
    }
    EXPECT_THAT(sink.Numbers(), testing::ElementsAre(334, 335, testing::_));
    EXPECT_EQ(Rows(), "bad a");
    EXPECT_FALSE(exists(test::Scratch("whole.zip")));
    EXPECT_TRUE(exists(test::Scratch("bad.zip")));
}

TEST_F(JobWindowTest, AFileIsCopiedIntoANumberedFolderOfAQueue)
{
    Build(GetJob(), "a");
    station.AddQueueToRecentList(test::WriteScratch("queue/night.Q", ""));
    CopyDrawingFile(*window, Named(GetJob(), "a"), CopyTargets(station, CopyKind::Queue).at(0));
    EXPECT_EQ(test::Shell("cat queue/0*/a.plt"), test::Slurp(test::Scratch("a.plt")));
}

TEST_F(JobWindowTest, ADrawingIsHandedToTheMailComposer)
{
    const std::string asked = test::Scratch("asked");
    const std::string composer =
        test::WriteScratch("composer", "#!/bin/sh\nprintf '%s|' \"$@\" >" + asked + ".new\nmv " +
                                           asked + ".new " + asked);
    std::filesystem::permissions(composer, std::filesystem::perms::owner_all);
    station.Tree().SetSettingString("GENERAL/SETTINGS/MAILCOMPOSER", composer);
    JobWindow& mailing = feature.Show(std::make_unique<Job>(feature.Context()));
    const std::string path = test::WriteScratch("north; wing.dat", "x");
    mailing.GetJob().AddFile(path);

    ASSERT_TRUE(mailing.Commands().Run(cmd::MailDrawing));
    ASSERT_TRUE(QTest::qWaitFor([&] { return platform::FileExists(asked); }, 60'000));
    EXPECT_EQ(test::Slurp(asked), "--attach|" + path + "|");
}

TEST_F(JobWindowTest, ASheetThatIsScannedAgainIsNotAddedTwice)
{
    station.Values().Job.AutoPaperSize = true;
    const platform::SharedMemory block("YZOADDFILESSHARED", 260);
    for (const int width : {220, 340}) {
        platform::EncodeField(Tiff("scan.tif", width, width == 220 ? 170 : 220), block.Data());
        platform::PostMessage(window->ScanTarget(), {JobWindow::ScannedFileMessage});
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return GetJob().Current() && GetJob().Current()->PaperWidth == width * 20; }));
    }
    EXPECT_EQ(Rows(), "scan");
}

TEST_F(JobWindowTest, TheInformationBarCollapsesAndRemembersItsWidth)
{
    auto& bar = Child<QWidget>(frame, "infoBar");
    const int width = bar.width();
    test::Click(bar, "collapse");
    EXPECT_TRUE(QTest::qWaitFor([&] { return bar.parentWidget()->width() < 100; }));
    EXPECT_EQ(station.Tree().GetSettingInt("JOB/SETTINGS/INFOBARWIDTH"), width);
    test::Click(bar, "collapse");
    EXPECT_TRUE(QTest::qWaitFor([&] { return bar.width() == width; }));
}

TEST_F(JobWindowTest, TheInformationBarIsPrintedWithItsLinesWhole)
{
    GetJob().AddFile(Plot("A long name of a ground floor plan.plt"), Place::Last());
    auto& bar = Child<CJobInfoBar>(frame, "infoBar");
    bar.ShowImageInfo(*GetJob().Drawings()[0]);
    bar.parentWidget()->resize(120, 600);

    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(test::Scratch("bar.pdf")));
    test::WhenModal([](QWidget& dialog) { static_cast<QDialog&>(dialog).reject(); });
    EXPECT_FALSE(shell::PrintInfoBar(bar, printer, &frame));
    EXPECT_FALSE(platform::FileExists(test::Scratch("bar.pdf")));

    test::WhenModal([](QWidget& dialog) { static_cast<QDialog&>(dialog).accept(); });
    ASSERT_TRUE(shell::PrintInfoBar(bar, printer, &frame));
    // The bar is too narrow for the name on screen, but the page is not.
    const std::string text = test::Shell("gs -q -sDEVICE=txtwrite -o - bar.pdf | tr '\\t' ' '");
    EXPECT_THAT(text, testing::ContainsRegex("A long name of a ground .*oor plan.plt"));
    EXPECT_THAT(text, testing::HasSubstr("Paper Size: 36.00 x 24.00 in\r\n"));
    EXPECT_THAT(text, testing::HasSubstr("Pen set: standard.pen\r\n"));
    EXPECT_FALSE(workspace.Commands().IsEnabled(cmd::Print));
}

} // namespace
} // namespace shopfloor::jobs

namespace shopfloor::jobs {
namespace {

TEST_F(JobWindowTest, AFileThatAnotherProgramOpensShowsThatProgramsIcon)
{
    const test::DesktopEntry entry("/opt/viewer/bin/viewer", Qt::darkMagenta);

    Image* notes = GetJob().AddFile(test::WriteScratch("notes.xyz", "Words and more words\n"));
    ASSERT_NE(notes, nullptr);
    const auto iconColour = [&] {
        const QModelIndex cell = Grid().Model().IndexOf(*notes, 0);
        const auto icon = Grid().Model().data(cell, Qt::DecorationRole).value<QIcon>();
        return icon.pixmap(16, 16).toImage().pixelColor(8, 8);
    };
    EXPECT_NE(iconColour(), QColor(Qt::darkMagenta));
    EXPECT_EQ(Associate(notes->FileName, "/opt/viewer/bin/viewer"), 0);
    GetJob().DrawingChanged(*notes);
    EXPECT_EQ(iconColour(), QColor(Qt::darkMagenta));
}

} // namespace
} // namespace shopfloor::jobs
