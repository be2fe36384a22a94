#include "shopfloor/output/ui/layout_sheet.h"

#include "platform/ini_file.h"
#include "print_window_test.h"
#include "shopfloor/input/processing_keys.h"
#include "shopfloor/jobs/columns.h"
#include "shopfloor/jobs/job.h"
#include "shopfloor/jobs/ui/job_command_ids.h"
#include "shopfloor/jobs/ui/job_grid.h"
#include "shopfloor/jobs/ui/job_window.h"
#include "shopfloor/output/print_shop.h"
#include "support/ui/windows.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QSpinBox>

#include <filesystem>

namespace shopfloor::output {
namespace {

using jobs::Column;
using records::Image;
using test::Child;
using test::Click;
using test::Scratch;

platform::ui::LengthEdit& Length(const QWidget& sheet, const char* name)
{
    return Child<platform::ui::LengthEdit>(sheet, name);
}

CFinalSheet& SheetOf(QWidget& window)
{
    return dynamic_cast<CFinalSheet&>(window);
}

class LayoutSheet : public PrintWindowTest {
protected:
    LayoutSheet()
    {
        for (const char* name : {"a.tif", "b.tif", "c.tif"})
            AddScan(job, name);
        job.SetCurrent(First());
    }

    Image& First() const { return *job.Drawings()[0]; }
    Image& Second() const { return *job.Drawings()[1]; }
    Image& Third() const { return *job.Drawings()[2]; }

    /// Runs the window's layout command from a column, and drives the sheet.
    void Open(Column column, std::function<void(CFinalSheet&)> drive)
    {
        window.Grid().SetCurrentColumn(column);
        test::WhenModal([&](QWidget& sheet) { drive(SheetOf(sheet)); });
        ASSERT_TRUE(window.Commands().Run(cmd::ItemProperties));
    }

    static int PaperEntry(const CFinalSheet& sheet, const QString& start)
    {
        const auto& papers = Child<QComboBox>(sheet, "paperSize");
        for (int entry = 0; entry < papers.count(); ++entry) {
            if (papers.itemText(entry).startsWith(start))
                return entry;
        }
        return -1;
    }
};

TEST_F(LayoutSheet, StepsOverDrawingsPassedThroughAndAppliesInUndoableSteps)
{
    station.Tree().SetSettingBool(ProcessingKey(Second().FileFormat, "PASS_THROUGH"), true);
    Second().PassThrough = 1;

    Open(Column::Scale, [&](CFinalSheet& sheet) {
        EXPECT_EQ(sheet.PageCount(), 7);
        EXPECT_EQ(sheet.CurrentPage(), CFinalSheet::ScaleIndex);
        EXPECT_FALSE(sheet.Navigate(false));
        EXPECT_EQ(&sheet.Current(), &First());

        test::Type(Child<QDoubleSpinBox>(sheet, "percent"), "50");
        Click(sheet, "apply");
        test::Type(Child<QDoubleSpinBox>(sheet, "percent"), "40");
        Click(sheet, "apply");
        test::Snapshot(sheet, "layout_scale");

        EXPECT_TRUE(sheet.Navigate(true));
        EXPECT_EQ(&sheet.Current(), &Third());
        EXPECT_EQ(sheet.windowTitle().toStdString(), Third().FileName);
        EXPECT_EQ(job.Current(), &Third());
        EXPECT_FALSE(sheet.Navigate(true));
        EXPECT_EQ(&sheet.Current(), &Third());

        test::Type(Child<QDoubleSpinBox>(sheet, "percent"), "25");
    });
    EXPECT_DOUBLE_EQ(First().Scale, 0.4);
    EXPECT_DOUBLE_EQ(Third().Scale, 1.0) << "Cancel applies nothing since the last step";

    // The step applied once more; each Apply undoes on its own.
    job.Undo();
    EXPECT_DOUBLE_EQ(First().Scale, 0.4);
    job.Undo();
    EXPECT_DOUBLE_EQ(First().Scale, 0.5);
    job.Undo();
    EXPECT_DOUBLE_EQ(First().Scale, 1.0);

    // A drawing passed through has no sheet.
    job.SetCurrent(Second());
    EXPECT_FALSE(window.Commands().IsEnabled(cmd::ItemProperties));
}

TEST_F(LayoutSheet, SizesThePaperFromTheDrawingAndFitsTheDrawingIntoIt)
{
    Open(Column::Name, [&](CFinalSheet& sheet) {
        EXPECT_EQ(sheet.CurrentPage(), CFinalSheet::FinalSizeIndex);
        Length(sheet, "paperWidth").SetInches(20);
        EXPECT_EQ(Child<QComboBox>(sheet, "paperSize").currentIndex(), 0);
        Click(sheet, "sameSize");
        EXPECT_EQ(Length(sheet, "paperWidth").Inches(), 3.04);
        EXPECT_EQ(Length(sheet, "paperHeight").Inches(), 2.0);

        // A drawing of 36 by 24 inches on A1, which it fits once made smaller.
        sheet.ShowPage(CFinalSheet::OrigSizeIndex);
        Length(sheet, "originalWidth").SetInches(36);
        Length(sheet, "originalHeight").SetInches(24);
        sheet.ShowPage(CFinalSheet::FinalSizeIndex);
        const int a1 = PaperEntry(sheet, "ISO A1");
        ASSERT_GT(a1, 0);
        auto& papers = Child<QComboBox>(sheet, "paperSize");
        papers.setCurrentIndex(a1);
        emit papers.activated(a1);
        sheet.ShowPage(CFinalSheet::ScaleIndex);
        Click(sheet, "fit");
        test::Snapshot(sheet, "layout_fit");
        Click(sheet, "ok");
    });
    const Image& drawing = First();
    EXPECT_EQ(drawing.Width, 36 * 400);
    EXPECT_EQ(drawing.PaperWidth, 841 * 400 * 10 / 254) << "the longer side across";
    EXPECT_NEAR(drawing.Scale, 841 / 25.4 / 36, 1e-3);
    EXPECT_LE(drawing.Height * drawing.Scale, drawing.PaperHeight);
    EXPECT_FALSE(drawing.PaperFollowsScale);
}

TEST_F(LayoutSheet, ADrawingTakesAStandardSizeAsItLies)
{
    Open(Column::Name, [&](CFinalSheet& sheet) {
        sheet.ShowPage(CFinalSheet::OrigSizeIndex);
        Length(sheet, "originalWidth").SetInches(36);
        Length(sheet, "originalHeight").SetInches(24);
        auto& sizes = Child<QComboBox>(*sheet.Page(CFinalSheet::OrigSizeIndex), "standardSize");
        const int a4 = sizes.findText("ISO A4", Qt::MatchStartsWith);
        ASSERT_GT(a4, 0);
        sizes.setCurrentIndex(a4);
        emit sizes.activated(a4);
        EXPECT_EQ(sizes.currentIndex(), a4) << "the size found again in the list";
        Click(sheet, "ok");
    });
    const Image& drawing = First();
    EXPECT_EQ(drawing.Width, 297 * drawing.HorzDPI * 10 / 254) << "a wide drawing lies wide";
    EXPECT_EQ(drawing.Height, 210 * drawing.VertDPI * 10 / 254);
}

TEST_F(LayoutSheet, ADrawingThatCannotBeOpenedKeepsItsSizesAndScale)
{
    std::filesystem::remove(First().FileName);
    First().Close();
    First().HorzDPI = First().VertDPI = 0;
    const Image before = First();
    Open(Column::Name, [&](CFinalSheet& sheet) {
        Click(sheet, "sameSize");
        sheet.ShowPage(CFinalSheet::ScaleIndex);
        Click(sheet, "fit");
        Length(sheet, "scaledWidth").SetInches(2);
        Click(sheet, "ok");
    });
    EXPECT_EQ(First().PaperWidth, before.PaperWidth);
    EXPECT_EQ(First().PaperHeight, before.PaperHeight);
    EXPECT_EQ(First().Scale, before.Scale);
    EXPECT_EQ(First().FileFormat, before.FileFormat);
}

TEST_F(LayoutSheet, DrawingPagesConvertWhatIsTypedAndTurnThePaper)
{
    station.Values().Drawing.Units = records::Units::Millimetres;
    Open(Column::Rotation, [&](CFinalSheet& sheet) {
        EXPECT_EQ(sheet.CurrentPage(), CFinalSheet::OrientationIndex);
        // The paper is 1216 by 800 dots, the drawing as wide.
        Click(sheet, "orientation0");
        test::Snapshot(sheet, "layout_orientation");
        sheet.ShowPage(CFinalSheet::MarginIndex);
        Click(sheet, "marginSet1");
        Click(sheet, "units1");
        Length(sheet, "margin").setValue(2.0);
        test::Snapshot(sheet, "layout_margin_mm");
        for (const int page :
             {CFinalSheet::FinalSizeIndex, CFinalSheet::CenterIndex, CFinalSheet::BorderIndex}) {
            sheet.ShowPage(page);
            test::Snapshot(sheet, QString("layout_mm_%1").arg(page));
        }
        sheet.ShowPage(CFinalSheet::OrigSizeIndex);
        Click(sheet, "sizeUnits0");
        Length(sheet, "originalWidth").setValue(11);
        test::Snapshot(sheet, "layout_size_inches");
        Click(sheet, "ok");
    });
    const Image& drawing = First();
    EXPECT_EQ(drawing.PaperMargin, 32);
    EXPECT_TRUE(drawing.PaperMarginFlag);
    EXPECT_EQ(drawing.Width, 11 * drawing.HorzDPI);
    EXPECT_EQ(drawing.PaperWidth, 800);
    EXPECT_EQ(drawing.PaperHeight, 1216);
    EXPECT_TRUE(drawing.Rotate90) << "a wide drawing turns on upright paper";
}

TEST_F(LayoutSheet, EveryPageShowsTheUnitThatOnePageChose)
{
    First().Units = records::Units::Centimetres;
    Open(Column::Rotation, [&](CFinalSheet& sheet) {
        const auto checked = [&](int page, const char* button) {
            sheet.ShowPage(page);
            return Child<QAbstractButton>(*sheet.Page(page), button).isChecked();
        };
        // A page without a button for the drawing's unit checks the one it shows lengths in.
        EXPECT_TRUE(checked(CFinalSheet::BorderIndex, "units2")) << "centimetres";
        EXPECT_TRUE(checked(CFinalSheet::MarginIndex, "units1")) << "millimetres";
        EXPECT_TRUE(checked(CFinalSheet::OrigSizeIndex, "sizeUnits1")) << "millimetres";

        sheet.ShowPage(CFinalSheet::BorderIndex);
        Click(*sheet.Page(CFinalSheet::BorderIndex), "units3");
        EXPECT_TRUE(checked(CFinalSheet::MarginIndex, "units2")) << "dots";
        EXPECT_TRUE(Child<QSpinBox>(sheet, "marginDots").isVisibleTo(&sheet));
        EXPECT_FALSE(Length(sheet, "margin").isVisibleTo(&sheet));
        EXPECT_TRUE(checked(CFinalSheet::OrigSizeIndex, "sizeUnits0")) << "inches";
        Click(sheet, "ok");
    });
    EXPECT_EQ(First().Units, records::Units::Dots);
}

TEST_F(LayoutSheet, FolderPageSavesAPresetThatTheDrawingThenNames)
{
    station.Values().Job.FoldEnabled = true;
    EXPECT_EQ(LayoutPageOfColumn(static_cast<int>(Column::Fold)), CFinalSheet::FolderIndex);
    Open(Column::Name, [&](CFinalSheet& sheet) {
        ASSERT_EQ(sheet.PageCount(), 8);
        sheet.ShowPage(CFinalSheet::FolderIndex);
        Click(sheet, "foldOption1");
        Click(sheet, "foldUnits1");
        Length(sheet, "foldWidth").SetInches(8.5);
        Length(sheet, "foldHeight").SetInches(11.5);
        Child<QComboBox>(sheet, "preset").setCurrentIndex(2);
        Click(sheet, "savePreset");
        test::Snapshot(sheet, "layout_folder");
        Click(sheet, "ok");
    });
    const auto profile = platform::IniFile::Load("Job.ini");
    EXPECT_EQ(profile.GetInt("FOLDER3", "FolderOptions"), 1);
    EXPECT_EQ(profile.GetInt("FOLDER3", "FoldWidth"), 3400);
    EXPECT_EQ(profile.GetInt("FOLDER10", "FoldWidth"), 0) << "the record the page opened with";
    EXPECT_EQ(First().Fold.FoldWidth, 3400);
    EXPECT_EQ(First().FoldPreset, 3);

    // Found again with other units, and kept by the job file.
    platform::IniFile::Update("Job.ini", [](platform::IniFile& ini) {
        ini.SetInt("FOLDER3", "FoldUnits", 1 - ini.GetInt("FOLDER3", "FoldUnits"));
    });
    Open(Column::Name, [&](CFinalSheet& sheet) {
        sheet.ShowPage(CFinalSheet::FolderIndex);
        EXPECT_EQ(Child<QComboBox>(sheet, "preset").currentIndex(), 2);
    });
    job.Save(Scratch("folded.job"));
    jobs::Job again(job.Context());
    again.Open(Scratch("folded.job"));
    EXPECT_EQ(again.Drawings()[0]->Fold, First().Fold);
    EXPECT_EQ(again.Drawings()[0]->FoldPreset, 3);
}

} // namespace
} // namespace shopfloor::output
