#include "graphics/drawing/drawing_file.h"
#include "graphics/output/plot_output.h"
#include "imaging/vectorcode/encoder.h"
#include "platform/files.h"
#include "shopfloor/jobs/ui/job_feature.h"
#include "shopfloor/jobs/ui/job_info_bar.h"
#include "shopfloor/jobs/ui/job_window.h"
#include "shopfloor/pens/ui/pattern_editor.h"
#include "shopfloor/pens/ui/pen_sample.h"
#include "shopfloor/pens/ui/pen_sheet.h"
#include "shopfloor/pens/ui/pen_window.h"
#include "shopfloor/shell/command_ids.h"
#include "shopfloor/shell/remote_pen_set.h"
#include "shopfloor/shell/station.h"
#include "shopfloor/shell/ui/workspace.h"
#include "support/folders.h"
#include "support/recording_sink.h"
#include "support/shell.h"
#include "support/ui/windows.h"

#include <QDoubleSpinBox>
#include <QListWidget>
#include <QPainter>
#include <QPointer>
#include <QPrinter>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace shopfloor::pens {
namespace {

/// Prints into TIFF files at 400 dots per inch.
graphics::OutputSettings ToTiff()
{
    graphics::OutputSettings settings;
    settings.destination = records::Destination::RasterFile;
    settings.printer.CalsOutMode = records::OutputMode::File;
    settings.printer.CalsOutDirectory = test::Scratch() / "out";
    settings.printer.CalsOutResolution = 400;
    settings.printer.FileFormat = 1;
    return settings;
}

class PenWindowTest : public testing::Test {
protected:
    PenWindowTest() { InstallPenSets(workspace); }

    CPenView& NewWindow()
    {
        return dynamic_cast<CPenView&>(*workspace.New(shell::DocumentType::PenSet));
    }

    test::RecordingSink sink;
    shell::Station station;
    shell::Workspace workspace{station};
};

TEST_F(PenWindowTest, ANewEditAfterAnUndoLeavesNothingToRedo)
{
    CPenView& window = NewWindow();
    PenTableModel& model = window.Model();
    const int before = model.Pen(0).Width;
    model.setData(model.index(0, WidthColumn), 12, Qt::EditRole);
    ASSERT_TRUE(window.Commands().Run(cmd::Undo));
    EXPECT_EQ(model.Pen(0).Width, before);
    model.setData(model.index(1, ShapeColumn), int(records::PenShape::Flat), Qt::EditRole);
    EXPECT_FALSE(window.Commands().Run(cmd::Redo));
    EXPECT_EQ(model.Pen(0).Width, before);
    EXPECT_EQ(model.Pen(1).Shape, records::PenShape::Flat);
}

TEST_F(PenWindowTest, OnlyTheLastFiveSinglePenEditsCanBeUndone)
{
    PenTableModel& model = NewWindow().Model();
    for (int width = 10; width < 16; ++width)
        model.setData(model.index(0, WidthColumn), width, Qt::EditRole);
    for (int undo = 0; undo < 6; ++undo)
        model.UndoStack().undo();
    EXPECT_EQ(model.Pen(0).Width, 10);
}

TEST_F(PenWindowTest, WidthsStayWithinOneTo390Dots)
{
    CPenView& window = NewWindow();
    PenTableModel& model = window.Model();
    const std::pair<int, int> typed[] = {{0, 1}, {9999, 390}, {-3, 1}, {25, 25}};
    for (const auto& [value, stored] : typed) {
        model.setData(model.index(2, WidthColumn), value, Qt::EditRole);
        EXPECT_EQ(model.Pen(2).Width, stored) << value;
    }

    // Pages of five pens, and the ends of the set.
    QTableView& table = window.Table();
    table.setCurrentIndex(model.index(3, WidthColumn));
    const std::pair<Qt::Key, int> moves[] = {{Qt::Key_PageUp, 0},
                                             {Qt::Key_PageDown, 5},
                                             {Qt::Key_End, 255},
                                             {Qt::Key_PageDown, 255},
                                             {Qt::Key_Home, 0}};
    for (const auto& [key, row] : moves) {
        QTest::keyClick(&table, key);
        EXPECT_EQ(table.currentIndex().row(), row) << key;
    }

    // The digit 0 typed on the width column.
    window.Table().setCurrentIndex(model.index(3, WidthColumn));
    QTest::keyClick(&window.Table(), Qt::Key_0);
    EXPECT_EQ(model.Pen(3).Width, 1);

    model.setData(model.index(4, WidthColumn), 390, Qt::EditRole);
    model.setData(model.index(5, WidthColumn), 1, Qt::EditRole);
    model.SetLocked(6, true);
    const int locked = model.Pen(6).Width;
    model.StepWidths(+1);
    model.StepWidths(-1);
    model.StepWidths(-1);
    EXPECT_EQ(model.Pen(4).Width, 388);
    EXPECT_EQ(model.Pen(5).Width, 1);
    EXPECT_EQ(model.Pen(6).Width, locked);
}

TEST_F(PenWindowTest, EnterAndSpaceOpenTheEditorOfTheCurrentCell)
{
    CPenView& window = NewWindow();
    PenTableModel& model = window.Model();
    QTableView& table = window.Table();
    const auto editor = [&table] { return table.findChild<QWidget*>("cellEditor"); };
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Space}) {
        for (const int column :
             {WidthColumn, PatternColumn, PatternNumberColumn, ShapeColumn, TransparencyColumn}) {
            table.setCurrentIndex(model.index(3, column));
            QTest::keyClick(&table, key);
            QWidget* opened = editor();
            ASSERT_NE(opened, nullptr) << key << " on column " << column;
            if (key == Qt::Key_Return && column == PatternColumn)
                test::Snapshot(window, "pen_cell_editor");
            QTest::keyClick(opened, Qt::Key_Escape);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_EQ(editor(), nullptr);
        }
        bool colourAsked = false;
        test::WhenModal([&colourAsked](QWidget&) { colourAsked = true; });
        table.setCurrentIndex(model.index(3, ColourColumn));
        QTest::keyClick(&table, key);
        EXPECT_TRUE(colourAsked) << key;

        // The pen number has no editor, and only a click locks the pen.
        table.setCurrentIndex(model.index(3, NumberColumn));
        QTest::keyClick(&table, key);
        EXPECT_EQ(editor(), nullptr);
        EXPECT_FALSE(model.IsLocked(3));
    }
    EXPECT_FALSE(window.IsModified());
}

TEST_F(PenWindowTest, ApplyingAColourToAllLeavesLockedPensAlone)
{
    CPenView& window = NewWindow();
    PenTableModel& model = window.Model();
    model.SetLocked(7, true);
    const std::uint32_t lockedColour = model.Pen(7).Colour;
    model.setData(model.index(2, ColourColumn), QColor(10, 20, 30), Qt::EditRole);
    window.Table().setCurrentIndex(model.index(2, ColourColumn));
    ASSERT_TRUE(window.Commands().Run(pen_cmd::ApplyToFollowing));
    EXPECT_NE(model.Pen(1).Colour, 0x1E140Au);
    EXPECT_EQ(model.Pen(255).Colour, 0x1E140Au);
    EXPECT_EQ(model.Pen(7).Colour, lockedColour);
    ASSERT_TRUE(window.Commands().Run(pen_cmd::ApplyToAll));
    EXPECT_EQ(model.Pen(0).Colour, 0x1E140Au);
    EXPECT_TRUE(window.IsModified());
}

TEST_F(PenWindowTest, ASavedEditIsInThePenRecordOfTheFileAndOpensAgain)
{
    CPenView& window = NewWindow();
    PenTableModel& model = window.Model();
    model.setData(model.index(5, WidthColumn), 17, Qt::EditRole);
    const std::string path = (test::Scratch() / "edited.pen").string();
    window.SaveTo(path);
    EXPECT_FALSE(window.IsModified());

    // Pen 5 starts with its number, its unit and its width.
    const std::string read = test::Shell("python3 -c \"import struct; b = open('" + path +
                                         "', 'rb').read(); print(len(b), b[:8].hex(), "
                                         "struct.unpack_from('<BxH', b, 52 + 44 * 5))\"");
    EXPECT_EQ(read.substr(0, read.find(' ', read.find(' ') + 1)), "11316 8dfc34ed64000000");
    EXPECT_NE(read.find("(5, 17)"), std::string::npos) << read;

    workspace.Discard(window);
    auto* again = dynamic_cast<CPenView*>(workspace.Open(path));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->Model().Pen(5).Width, 17);
}

TEST_F(PenWindowTest, ALinePrintedWithTheSavedSetHasTheWidthChosenInTheWindow)
{
    CPenView& window = NewWindow();
    window.Model().setData(window.Model().index(1, WidthColumn), 24, Qt::EditRole);
    window.Model().setData(window.Model().index(1, ColourColumn), QColor(Qt::black), Qt::EditRole);
    const std::string pens = (test::Scratch() / "chosen.pen").string();
    window.SaveTo(pens);

    imaging::Encoder code(400, "line", 0);
    code.SelectPen(1);
    code.MoveTo(100, 600);
    code.DrawTo(700, 600);
    records::Image drawing = graphics::DrawingOfFile(
        test::WriteScratch("line.JUV", platform::AsText(code.Finish())).string());
    drawing.PenSetFileName = pens;
    drawing.Close();
    drawing.PaperWidth = 800;
    drawing.PaperHeight = 1200;
    drawing.Alignment = records::Alignment::Centre;

    const std::string printed =
        graphics::PlotOutput(ToTiff()).PlotImageToOutput(drawing, {800, 1200}).file;
    // The sheet is upright, so the line runs down it: its black pixels across one row.
    EXPECT_EQ(
        test::Shell("convert -quiet '" + printed +
                    "' -crop 800x1+0+600 +repage -negate -format '%[fx:round(mean*w)]' info:"),
        "24");
}

TEST_F(PenWindowTest, ThePenSampleShowsWhatIsPrintedWithThePen)
{
    CPenView& window = NewWindow();
    PenTableModel& model = window.Model();
    model.setData(model.index(1, WidthColumn), 16, Qt::EditRole);
    model.setData(model.index(1, ShapeColumn), int(records::PenShape::Square), Qt::EditRole);
    model.setData(model.index(1, ColourColumn), QColor(Qt::black), Qt::EditRole);
    model.setData(model.index(1, PatternNumberColumn), 5, Qt::EditRole);
    records::PenSetRecord& set = window.Document().Edit();
    set.ScalePens = 0;                            // widths in dots of the sheet
    set.MappingFlags = records::PenMapping::None; // the pen's own pattern, not its colour's
    const std::string pens = (test::Scratch() / "sample.pen").string();
    window.SaveTo(pens);

    const QSize size(256, 128);
    const records::PenRecord& pen = model.Pen(1);
    ASSERT_TRUE(RasterisePenSample(
                    pen, station.Patterns().Patterns[static_cast<std::size_t>(pen.Pattern)], size)
                    .save((test::Scratch() / "sample.png").c_str()));

    imaging::Encoder code(400, "sample", 0);
    code.IncludeInExtents(0, 0);
    code.IncludeInExtents(size.width(), size.height());
    code.SelectPen(1);
    const auto figure = PenSampleFigure(size);
    // The drawing's y grows upward.
    code.MoveTo(figure[0].x, size.height() - figure[0].y);
    for (std::size_t i = 1; i < figure.size(); ++i)
        code.DrawTo(figure[i].x, size.height() - figure[i].y);
    records::Image drawing = graphics::DrawingOfFile(
        test::WriteScratch("sample.JUV", platform::AsText(code.Finish())).string());
    drawing.PenSetFileName = pens;
    drawing.Close();
    drawing.Scale = 1;
    drawing.ScreenedLines = true; // pens draw with their patterns
    drawing.PaperWidth = size.width();
    drawing.PaperHeight = size.height();
    drawing.Alignment = records::Alignment::Centre;
    const std::string printed = graphics::PlotOutput(ToTiff())
                                    .PlotImageToOutput(drawing, {size.width(), size.height()})
                                    .file;

    const auto count = [](const std::string& command) {
        return std::stoi(test::Shell(command + " 2>&1 | tail -1"));
    };
    const int ink = count("convert -quiet '" + (test::Scratch() / "sample.png").string() +
                          "' -negate -format '%[fx:round(mean*w*h)]' info:");
    const int differing =
        count("compare -quiet -metric AE '" + (test::Scratch() / "sample.png").string() + "' '" +
              printed + "' null:");
    EXPECT_GT(ink, 1000);
    EXPECT_LT(differing, ink / 50) << ink;
}

TEST_F(PenWindowTest, ApplyInThePenSheetKeepsTheMappingItWasNotShownAndMarksTheSet)
{
    CPenView& window = NewWindow();
    window.Document().Edit().MappingFlags =
        records::PenMapping::Widths | records::PenMapping::Fills;
    window.SaveTo((test::Scratch() / "mapped.pen").string());
    ASSERT_FALSE(window.IsModified());
    window.Table().setCurrentIndex(window.Model().index(3, PatternColumn));
    test::WhenModal([](QWidget& sheet) {
        test::Child<QRadioButton>(sheet, "shape1").click();
        test::Click(sheet, "apply");
        test::Click(sheet, "cancel");
    });
    ASSERT_TRUE(window.Commands().Run(pen_cmd::PenProperties));
    EXPECT_EQ(window.Document().Set().MappingFlags,
              records::PenMapping::Widths | records::PenMapping::Fills);
    EXPECT_EQ(window.Model().Pen(3).Shape, records::PenShape::Square);
    EXPECT_TRUE(window.IsModified());
}

TEST_F(PenWindowTest, ThePropertiesButtonShowsTheCurrentPensSheet)
{
    CPenView& window = NewWindow();
    workspace.Activate(window);
    window.Table().setCurrentIndex(window.Model().index(3, WidthColumn));
    bool shown = false;
    test::WhenModal([&shown](QWidget& sheet) {
        shown = true;
        test::Click(sheet, "cancel");
    });
    ASSERT_TRUE(workspace.Commands().Run(cmd::Properties));
    EXPECT_TRUE(shown);
}

TEST_F(PenWindowTest, TheSheetHoldsTypedWidthsWithinTheirBoundsAndOkCanBeUndone)
{
    CPenView& window = NewWindow();
    PenTableModel& model = window.Model();
    const int before = model.Pen(4).Width;
    const std::pair<const char*, int> typed[] = {{"1000", 390}, {"0.1", 2}};
    for (const auto& [text, dots] : typed) {
        window.Table().setCurrentIndex(model.index(4, WidthColumn));
        test::WhenModal([text](QWidget& sheet) {
            test::Child<QRadioButton>(sheet, "unit1").click(); // millimetres
            test::Type(test::Child<QDoubleSpinBox>(sheet, "width"), text);
            test::Click(sheet, "ok");
        });
        ASSERT_TRUE(window.Commands().Run(pen_cmd::PenProperties));
        EXPECT_EQ(model.Pen(4).Width, dots) << text;
        EXPECT_EQ(model.Pen(4).WidthUnit, records::PenWidthUnit::Millimetres);
    }
    ASSERT_TRUE(window.Commands().Run(cmd::Undo));
    ASSERT_TRUE(window.Commands().Run(cmd::Undo));
    EXPECT_EQ(model.Pen(4).Width, before);
}

TEST_F(PenWindowTest, TheAllPensPageKeepsTheLeastWidthBelowTheGreatest)
{
    CPenView& window = NewWindow();
    window.Document().Edit().MaxWidth = 40;
    test::WhenModal([](QWidget& sheet) {
        EXPECT_EQ(test::Child<QSpinBox>(sheet, "highestPen").value(), 255);
        test::Type(test::Child<QDoubleSpinBox>(sheet, "minWidth"), "50");
        test::Click(sheet, "ok");
    });
    ASSERT_TRUE(window.Commands().Run(pen_cmd::PenProperties));
    const records::PenSetRecord& set = window.Document().Set();
    EXPECT_EQ(set.MinWidth, 40);
    EXPECT_EQ(set.MaxWidth, 40);
    EXPECT_EQ(set.PenCount, 256u);
}

TEST_F(PenWindowTest, ShowingTheSetsWidthsInAnotherUnitLeavesThemAsTheyWere)
{
    CPenView& window = NewWindow();
    const std::pair<int, int> widths[] = {{2, 3}, {3, 7}, {13, 40}};
    for (const char* unit : {"setUnit0", "setUnit1", "setUnit2"}) {
        for (const auto& [least, greatest] : widths) {
            window.Document().Edit().MinWidth = least;
            window.Document().Edit().MaxWidth = greatest;
            test::WhenModal([unit](QWidget& sheet) {
                test::Child<QTabWidget>(sheet, "pages").setCurrentIndex(CPenSheet::AllPensPage);
                test::Child<QRadioButton>(sheet, unit).click();
                test::Click(sheet, "ok");
            });
            ASSERT_TRUE(window.Commands().Run(pen_cmd::PenProperties));
            EXPECT_EQ(window.Document().Set().MinWidth, least) << unit;
            EXPECT_EQ(window.Document().Set().MaxWidth, greatest) << unit;
        }
    }
}

TEST_F(PenWindowTest, SteppingToTheNextPenInTheSheetAppliesTheEditsFirst)
{
    CPenView& window = NewWindow();
    PenTableModel& model = window.Model();
    window.Table().setCurrentIndex(model.index(2, ShapeColumn));
    test::WhenModal([](QWidget& sheet) {
        test::Child<QRadioButton>(sheet, "shape2").click(); // flat
        test::Child<QScrollBar>(sheet, "pens").setValue(3);
        EXPECT_EQ(sheet.windowTitle(), "Pen 3");
        EXPECT_TRUE(test::Child<QRadioButton>(sheet, "shape0").isChecked());
        test::Click(sheet, "cancel");
    });
    ASSERT_TRUE(window.Commands().Run(pen_cmd::PenProperties));
    EXPECT_EQ(model.Pen(2).Shape, records::PenShape::Flat);
    EXPECT_EQ(model.Pen(3).Shape, records::PenShape::Round);
    EXPECT_EQ(window.Table().currentIndex().row(), 3);
}

TEST_F(PenWindowTest, ThePatternEditorRepeatsEachCellAndANewEditLeavesNothingToRedo)
{
    CPenView& window = NewWindow();
    window.Table().setCurrentIndex(window.Model().index(2, PatternColumn));
    const int patternNumber = window.Model().Pen(2).Pattern;
    const records::FillPattern& pattern =
        station.Patterns().Patterns.at(static_cast<std::size_t>(patternNumber));
    test::WhenModal([&](QWidget& sheet) {
        test::Child<QTabWidget>(sheet, "pages").setCurrentIndex(CPenSheet::EditorPage);
        test::Click(sheet, "clear");
        test::Child<QRadioButton>(sheet, "repeat3").click(); // every 4 cells
        auto& cells = test::Child<CPatternEditWnd>(sheet, "cells");
        const int side = std::min(cells.width(), cells.height()) / 32;
        const QSize cell(side, side);
        const QPoint origin((cells.width() - 32 * cell.width()) / 2,
                            (cells.height() - 32 * cell.height()) / 2);
        QTest::mouseClick(&cells, Qt::LeftButton, {},
                          origin + QPoint(cell.width() * 3 / 2, cell.height() * 5 / 2));
        int inked = 0;
        for (int row = 0; row < 32; ++row)
            for (int column = 0; column < 32; ++column)
                inked += pattern.Ink(column, row);
        EXPECT_EQ(inked, 64);
        EXPECT_TRUE(pattern.Ink(29, 30) && pattern.Ink(1, 2) && !pattern.Ink(2, 2));

        // Only the left and the right button paint; any other leaves the cells alone.
        const records::FillPattern painted = pattern;
        QTest::mouseClick(&cells, Qt::MiddleButton, {},
                          origin + QPoint(cell.width() * 5 / 2, cell.height() * 5 / 2));
        EXPECT_EQ(pattern, painted);
        test::Click(sheet, "fill");
        test::Click(sheet, "undo");
        EXPECT_EQ(pattern, painted);
        test::Click(sheet, "invert");
        const records::FillPattern inverted = pattern;
        test::Click(sheet, "redo");
        EXPECT_EQ(pattern, inverted);
        test::Click(sheet, "cancel");
    });
    ASSERT_TRUE(window.Commands().Run(pen_cmd::PenProperties));
    // Cells are stored at once, and stay.
    EXPECT_TRUE(pattern.Ink(2, 2) && !pattern.Ink(1, 2));
}

TEST_F(PenWindowTest, APenWindowAndTheDdePenSetOfOneFileAreOneSet)
{
    const std::string shown = (test::Scratch() / "shown.pen").string();
    const std::string remote = (test::Scratch() / "remote.pen").string();
    CPenView& first = NewWindow();
    first.SaveTo(shown);
    first.SaveTo(remote);
    workspace.Discard(first);

    PenSetFeature& windows = PenSetFeature::Of(workspace);
    shell::RemotePenSet penSet;
    windows.ShareWith(penSet);
    windows.adoptOpenSet = [&penSet](const std::string& path) { return penSet.Release(path); };
    const auto widen = [&penSet](int number, int width) {
        records::PenRecord pen = records::Decode<records::PenRecord>(*penSet.Pen(number));
        pen.Width = width;
        penSet.SetPen(records::Encode(pen));
    };

    auto& window = dynamic_cast<CPenView&>(*workspace.Open(shown));
    penSet.Open(shown);
    widen(2, 33);
    EXPECT_EQ(window.Model().Pen(2).Width, 33);
    EXPECT_TRUE(window.IsModified());
    window.Model().setData(window.Model().index(3, WidthColumn), 44, Qt::EditRole);
    EXPECT_EQ(records::Decode<records::PenRecord>(*penSet.Pen(3)).Width, 44);
    // Widening every pen leaves those that the operator has locked in the window alone.
    window.Model().SetLocked(3, true);
    penSet.StepWidths(shell::RemotePenSet::Step::Wider);
    EXPECT_EQ(window.Model().Pen(2).Width, 34);
    EXPECT_EQ(window.Model().Pen(3).Width, 44);

    // A set that DDE changed and did not save opens in a window as it is.
    penSet.Open(remote);
    widen(4, 55);
    auto& other = dynamic_cast<CPenView&>(*workspace.Open(remote));
    EXPECT_EQ(other.Model().Pen(4).Width, 55);
    widen(5, 66);
    EXPECT_EQ(other.Model().Pen(5).Width, 66);
}

TEST_F(PenWindowTest, TheJobWindowBringsUpItsDrawingsPenSet)
{
    const std::string pens = (test::Scratch() / "drawing.pen").string();
    graphics::CPenDoc set(graphics::NewPenSet(false, records::PenMapping::None));
    ASSERT_TRUE(set.OnSaveDocument(pens));
    ASSERT_TRUE(workspace.DocumentsOf<CPenView>().empty());

    imaging::Encoder code(400, "plan", 0);
    code.SelectPen(1);
    code.MoveTo(0, 0);
    code.DrawTo(400, 400);
    const auto plan = test::WriteScratch("plan.JUV", platform::AsText(code.Finish()));
    jobs::JobWindow& job = jobs::JobFeature::Of(workspace).GetCurrentJobView();
    records::Image* drawing = job.GetJob().AddFile(plan.string());
    ASSERT_NE(drawing, nullptr);
    drawing->PenSetFileName = pens;
    job.GetJob().SetCurrent(*drawing);

    ASSERT_TRUE(job.Commands().Run(cmd::PenSet));
    const auto windows = workspace.DocumentsOf<CPenView>();
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_EQ(windows.front()->Path(), pens);
    // A second time brings up the same window.
    ASSERT_TRUE(job.Commands().Run(cmd::PenSet));
    EXPECT_EQ(workspace.DocumentsOf<CPenView>().size(), 1u);

    // A pen set that is gone is offered anew under its name.
    const std::string gone = (test::Scratch() / "gone.pen").string();
    drawing->PenSetFileName = gone;
    {
        test::RecordingSink refused{platform::Answer::No};
        ASSERT_TRUE(job.Commands().Run(cmd::PenSet));
        ASSERT_EQ(refused.Texts().size(), 1u);
        EXPECT_THAT(refused.Texts().front(), testing::HasSubstr(gone));
        EXPECT_FALSE(platform::FileExists(gone));
    }
    test::RecordingSink agreed{platform::Answer::Yes};
    ASSERT_TRUE(job.Commands().Run(cmd::PenSet));
    EXPECT_TRUE(platform::FileExists(gone));
    EXPECT_EQ(workspace.DocumentsOf<CPenView>().size(), 2u);
}

TEST_F(PenWindowTest, APenOfTheInformationBarsStripIsEditedInItsSetsWindow)
{
    const std::string pens = (test::Scratch() / "strip.pen").string();
    graphics::CPenDoc set(graphics::NewPenSet(false, records::PenMapping::None));
    ASSERT_TRUE(set.OnSaveDocument(pens));
    imaging::Encoder code(400, "plan", 0);
    for (const int pen : {1, 3}) {
        code.SelectPen(pen);
        code.MoveTo(0, 0);
        code.DrawTo(400, 400);
    }
    const auto plan = test::WriteScratch("strip.JUV", platform::AsText(code.Finish()));
    jobs::JobWindow& job = jobs::JobFeature::Of(workspace).GetCurrentJobView();
    records::Image* drawing = job.GetJob().AddFile(plan.string());
    ASSERT_NE(drawing, nullptr);
    drawing->PenSetFileName = pens;
    auto& bar = test::Child<jobs::CJobInfoBar>(workspace, "infoBar");
    bar.ShowImageInfo(*drawing);
    bar.resize(380, 600);
    bar.show();
    auto& strip = test::Child<QListWidget>(bar, "pens");
    ASSERT_EQ(strip.count(), 2);
    ASSERT_EQ(strip.item(1)->text(), "3");
    test::Snapshot(bar, "info_bar_pens");

    std::optional<int> edited;
    int page = -1;
    test::WhenModal([&](QWidget& sheet) {
        const auto windows = workspace.DocumentsOf<CPenView>();
        if (windows.size() == 1 && windows.front()->Path() == pens)
            edited = windows.front()->Table().currentIndex().row();
        page = test::Child<QTabWidget>(sheet, "pages").currentIndex();
    });
    QTest::mouseClick(strip.viewport(), Qt::LeftButton, {},
                      strip.visualItemRect(strip.item(1)).center());
    QTest::qWait(50);
    EXPECT_EQ(edited, 3);
    EXPECT_EQ(page, CPenSheet::WidthPage) << "the page of the pen's look";
    // The window that the click opened has gone again.
    EXPECT_TRUE(workspace.DocumentsOf<CPenView>().empty());

    // A pen set that cannot be found is told of.
    drawing->PenSetFileName = (test::Scratch() / "gone.pen").string();
    bar.ShowImageInfo(*drawing);
    QTest::mouseClick(strip.viewport(), Qt::LeftButton, {},
                      strip.visualItemRect(strip.item(0)).center());
    QTest::qWait(50);
    EXPECT_THAT(sink.Numbers(), testing::Contains(60038u));
}

TEST_F(PenWindowTest, AJobWithoutDrawingsOffersANewSet)
{
    jobs::JobWindow& job = jobs::JobFeature::Of(workspace).GetCurrentJobView();
    test::RecordingSink agreed{platform::Answer::Yes};
    ASSERT_TRUE(job.Commands().Run(cmd::PenSet));
    EXPECT_THAT(agreed.Numbers(), testing::ElementsAre(60039u));
    EXPECT_EQ(workspace.DocumentsOf<CPenView>().size(), 1u);
}

TEST_F(PenWindowTest, PenSetWithoutADrawingOffersANewSet)
{
    {
        test::RecordingSink refused{platform::Answer::No};
        ASSERT_TRUE(workspace.Commands().Run(cmd::PenSet));
        EXPECT_EQ(refused.Boxes().size(), 1u);
        EXPECT_TRUE(workspace.DocumentsOf<CPenView>().empty());
    }
    test::RecordingSink agreed{platform::Answer::Yes};
    ASSERT_TRUE(workspace.Commands().Run(cmd::PenSet));
    EXPECT_EQ(workspace.DocumentsOf<CPenView>().size(), 1u);
}

TEST_F(PenWindowTest, TheInformationBarOffersTheActiveSetsPatternsAndPrintsThem)
{
    jobs::JobFeature::Of(workspace);
    auto& bar = test::Child<jobs::CJobInfoBar>(workspace, "infoBar");
    CPenView* window = &NewWindow();
    workspace.Activate(*window);
    ASSERT_EQ(bar.Palette(), static_cast<shell::PenPalette*>(window));
    PenTableModel& model = window->Model();
    EXPECT_EQ(bar.HighlightedPattern(), model.Pen(0).Pattern);

    // Moving to a pen marks its pattern, and so does changing it.
    model.setData(model.index(3, PatternNumberColumn), 5, Qt::EditRole);
    window->Table().setCurrentIndex(model.index(3, WidthColumn));
    EXPECT_EQ(bar.HighlightedPattern(), 5);
    model.setData(model.index(3, PatternNumberColumn), 6, Qt::EditRole);
    EXPECT_EQ(bar.HighlightedPattern(), 6);
    model.setData(model.index(3, PatternNumberColumn), 5, Qt::EditRole);
    // A window in the background marks nothing in the active one's palette.
    CPenView& other = NewWindow();
    workspace.Activate(*window);
    other.Table().setCurrentIndex(other.Model().index(2, WidthColumn));
    other.Model().setData(other.Model().index(2, PatternNumberColumn), 7, Qt::EditRole);
    EXPECT_EQ(bar.Palette(), static_cast<shell::PenPalette*>(window));
    EXPECT_EQ(bar.HighlightedPattern(), 5);

    // A click on a swatch gives the current pen that pattern, and can be undone.
    auto& palette = test::Child<QWidget>(bar, "palette");
    bar.parentWidget()->resize(400, 700);
    QTest::mouseClick(&palette, Qt::LeftButton, {}, QPoint(8 + 40 + 10, 8 + 52 + 10));
    EXPECT_EQ(model.Pen(3).Pattern, 9);
    EXPECT_EQ(bar.HighlightedPattern(), 9);
    // The gap between two swatches is no pattern.
    QTest::mouseClick(&palette, Qt::LeftButton, {}, QPoint(8 + 35, 8 + 10));
    EXPECT_EQ(model.Pen(3).Pattern, 9);
    ASSERT_TRUE(window->Commands().Run(cmd::Undo));
    EXPECT_EQ(model.Pen(3).Pattern, 5);
    EXPECT_EQ(bar.HighlightedPattern(), 5);
    bar.HighlightPen(256);
    EXPECT_EQ(bar.HighlightedPattern(), 5);

    // The window prints the palette through the bar.
    EXPECT_TRUE(workspace.Commands().IsEnabled(cmd::Print));
    EXPECT_TRUE(workspace.Commands().IsEnabled(cmd::PrintPreview));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(test::Scratch("patterns.pdf")));
    {
        QPainter painter(&printer);
        bar.DrawToDC(painter, printer.pageLayout().paintRectPixels(printer.resolution()).width());
    }
    const std::string text = test::Shell("gs -q -sDEVICE=txtwrite -o - patterns.pdf");
    EXPECT_THAT(text, testing::HasSubstr("Untitled"));
    EXPECT_THAT(text, testing::ContainsRegex("\\b254\\b"));

    // Once a window is gone, the bar offers nothing of it.
    const test::RecordingSink discard{platform::Answer::No, platform::Answer::No};
    for (CPenView* closing : {window, &other}) {
        const QPointer<CPenView> guard(closing);
        closing->close();
        delete guard.data();
        EXPECT_NE(bar.Palette(), static_cast<shell::PenPalette*>(closing));
    }
    EXPECT_EQ(bar.Palette(), nullptr);
    bar.Clear();
    EXPECT_TRUE(test::Child<QWidget>(bar, "palette").isHidden());
}

TEST_F(PenWindowTest, Screenshot)
{
    jobs::JobFeature::Of(workspace);
    CPenView& window = NewWindow();
    window.resize(700, 420);
    window.show();
    test::Snapshot(window, "pen_window");
    workspace.Activate(window);
    auto& bar = test::Child<jobs::CJobInfoBar>(workspace, "infoBar");
    bar.resize(380, 600);
    test::Snapshot(bar, "info_bar_patterns");
    window.Table().setCurrentIndex(window.Model().index(1, PatternColumn));
    test::WhenModal([](QWidget& sheet) {
        auto& pages = test::Child<QTabWidget>(sheet, "pages");
        for (int page = 0; page < pages.count(); ++page) {
            pages.setCurrentIndex(page);
            test::Snapshot(sheet, QString("pen_sheet_%1").arg(page));
        }
    });
    window.Commands().Run(pen_cmd::PenProperties);
}

} // namespace
} // namespace shopfloor::pens
