#include "platform/error.h"
#include "platform/ui/boxes.h"
#include "platform/ui/file_prompts.h"
#include "platform/ui/form_dialog.h"
#include "platform/ui/modal.h"
#include "support/folders.h"
#include "support/recording_sink.h"
#include "support/ui/windows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>

namespace platform::ui {
namespace {

using test::Child;
using test::Click;
using test::Type;

enum class Medium : std::uint8_t { Bond = 1, Film = 3, Banner = 11 };

class SheetTest : public testing::Test {
protected:
    SheetTest()
    {
        Form& sets = sheet.AddPage("Sets");
        sets.AddNumber("copies", "&Copies:", copies, 1, 999);
        sets.AddChoice("medium", "&Medium:", medium,
                       {{"Bond", Medium::Bond}, {"Film", Medium::Film}});
        sets.BeginGroup("Folding");
        auto* fold = sets.AddCheck("fold", "&Fold", Bit(flags, 0x02));
        sets.EnableWhen(sets.AddLength("width", "&Width:", width, {LengthUnit::Millimetres}), fold);
        sets.NextColumn();
        sets.BeginGroup("Feed");
        sets.AddRadios("feed", {}, feed, {{"&Automatic", -1}, {"&Roll", 4}});

        Form& output = sheet.AddPage("Output");
        output.AddPath("folder", "F&older:", folder, PathKind::Folder, {}, 8);
    }

    int copies = 2;
    Medium medium = Medium::Banner;
    std::uint8_t flags = 0x81;
    int width = 3307;
    int feed = 4;
    std::string folder = "C:\\OUT";
    Sheet sheet{"Options"};
};

TEST_F(SheetTest, OkStoresWhatWasEditedAndLeavesTheRestExactlyAsItWas)
{
    test::WhenModal([](QWidget& window) {
        test::Snapshot(window, "sheet");
        EXPECT_NE(window.focusWidget(), &Child<QWidget>(window, "ok"));
        EXPECT_FALSE(Child<QWidget>(window, "width").isEnabled());
        Click(window, "fold");
        EXPECT_TRUE(Child<QWidget>(window, "width").isEnabled());
        Child<LengthEdit>(window, "width").interpretText();
        Click(window, "feed0");
        Type(Child<QSpinBox>(window, "copies"), "17");
        QTest::keyClick(&Child<QSpinBox>(window, "copies"), Qt::Key_Return);
    });
    ASSERT_TRUE(sheet.Run());
    EXPECT_EQ(copies, 17);
    EXPECT_EQ(flags, 0x83);
    EXPECT_EQ(feed, -1);
    EXPECT_EQ(medium, Medium::Banner) << "no choice stands for it";
    EXPECT_EQ(width, 3307) << "shown as 210 mm, but not edited";
}

TEST_F(SheetTest, CancelKeepsOnlyWhatWasApplied)
{
    int applied = 0;
    sheet.OnApply([&] { applied = copies; });
    test::WhenModal([](QWidget& window) {
        EXPECT_FALSE(Child<QPushButton>(window, "apply").isEnabled());
        Type(Child<QSpinBox>(window, "copies"), "5");
        Click(window, "apply");
        Type(Child<QSpinBox>(window, "copies"), "6");
        Click(window, "cancel");
    });
    EXPECT_FALSE(sheet.Run());
    EXPECT_EQ(copies, 5);
    EXPECT_EQ(applied, 5);
}

TEST_F(SheetTest, AProblemOnAnyPageIsShownThereAndNothingIsStored)
{
    test::WhenModal([&](QWidget& window) {
        Type(Child<QSpinBox>(window, "copies"), "5");
        Child<PathEdit>(window, "folder").SetPath("C:\\TOO\\LONG");
        test::WhenModal([](QWidget& box) {
            EXPECT_TRUE(static_cast<QMessageBox&>(box).text().contains("too long"));
        });
        Click(window, "ok");
        EXPECT_TRUE(window.isVisible());
        EXPECT_EQ(Child<QTabWidget>(window, "pages").currentIndex(), 1);
    });
    EXPECT_FALSE(sheet.Run());
    EXPECT_EQ(copies, 2);
}

TEST_F(SheetTest, AFailedApplyKeepsTheSheetOpen)
{
    sheet.OnApply([] { throw Error("The disk is full."); });
    test::WhenModal([](QWidget& window) { Click(window, "ok"); });
    EXPECT_FALSE(sheet.Run());
}

TEST_F(SheetTest, NothingWaitsForAnOperatorWhoIsNotThere)
{
    SetOperatorPresent(false);
    EXPECT_FALSE(sheet.Run());
    EXPECT_EQ(ShowBox({.message = "Go on?", .buttons = Buttons::YesNo}), Answer::Yes);
    EXPECT_FALSE(PromptOpenFile(nullptr, {}));
    SetOperatorPresent(true);
}

TEST(FilePrompts, APromptWithoutAFolderStartsWhereTheLastOneEnded)
{
    const std::string folder = test::Scratch("plans").string();
    test::WriteScratch("plans/a.plt", "IN;");
    QString started;
    test::WhenModal([&](QWidget& window) {
        auto& dialog = dynamic_cast<QFileDialog&>(window);
        started = dialog.directory().absolutePath();
        dialog.selectFile(QString::fromStdString(folder + "/a.plt"));
        static_cast<QDialog&>(dialog).accept();
    });
    EXPECT_EQ(PromptOpenFile(nullptr, {.start = folder}), folder + "/a.plt");
    EXPECT_EQ(started.toStdString(), folder);

    test::WhenModal([&](QWidget& window) {
        started = dynamic_cast<QFileDialog&>(window).directory().absolutePath();
    });
    EXPECT_FALSE(PromptOpenFile(nullptr, {}));
    EXPECT_EQ(started.toStdString(), folder);
}

TEST(FilePrompts, ASaveBoxRefusesANameWithADoubleQuoteAndKeepsTheRestWhole)
{
    // The dialog would take the quote for the start of a list of names and keep only "d.qry".
    const std::string folder = test::Scratch("queries").string();
    std::filesystem::create_directories(folder);
    test::RecordingSink boxes;
    bool stayedOpen = false;
    test::WhenModal([&](QWidget& window) {
        auto* name = window.findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(name, nullptr);
        name->setText("R&D <a\"b\"d.qry");
        QMetaObject::invokeMethod(&window, "accept");
        stayedOpen = window.isVisible();
        name->setText("R&D <a b d.qry");
        QMetaObject::invokeMethod(&window, "accept");
    });
    EXPECT_EQ(PromptSaveFile(nullptr, {.start = folder}), folder + "/R&D <a b d.qry");
    EXPECT_TRUE(stayedOpen);
    ASSERT_EQ(boxes.Texts().size(), 1U);
    EXPECT_NE(boxes.Texts()[0].find("R&D <a\"b\"d.qry"), std::string::npos) << boxes.Texts()[0];
}

TEST(FilePrompts, TheSizesOfTheFilesShowWhole)
{
    const std::filesystem::path folder = test::Scratch("large");
    std::filesystem::create_directories(folder);
    std::filesystem::resize_file(test::WriteScratch("large/scan.tif", ""), 106'000'000);
    int needed = 0;
    int given = -1;
    test::WhenModal([&](QWidget& window) {
        auto* files = window.findChild<QTreeView*>("treeView");
        ASSERT_NE(files, nullptr);
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return files->model()->rowCount(files->rootIndex()) > 0; }));
        QStyleOptionViewItem option;
        option.initFrom(files);
        const QModelIndex size = files->model()->index(0, 1, files->rootIndex());
        needed = files->itemDelegateForIndex(size)->sizeHint(option, size).width();
        // The column is fitted on a later turn of the event loop.
        (void)QTest::qWaitFor([&] { return files->header()->sectionSize(1) >= needed; });
        given = files->header()->sectionSize(1);
        test::Snapshot(window, "file-prompt");
    });
    EXPECT_FALSE(PromptOpenFile(nullptr, {.start = folder.string()}));
    EXPECT_GT(needed, 0);
    EXPECT_GE(given, needed);
}

TEST(Sheet, ALentPageOutlivesIt)
{
    bool banner = false;
    Form page("Banner");
    page.AddCheck("banner", "&Banner", banner);
    {
        Sheet sheet("Options");
        sheet.AddPage(page);
        Click(sheet, "banner");
        Click(sheet, "ok");
    }
    EXPECT_TRUE(banner);
    EXPECT_EQ(page.parent(), nullptr);
}

TEST(LengthEdit, ConvertsWithoutDriftAndClampsWhatIsTyped)
{
    LengthEdit edit(LengthUnit::Inches);
    edit.SetInches(2);
    edit.SetUnit(LengthUnit::Millimetres);
    EXPECT_EQ(edit.text(), "51 mm");
    edit.SetUnit(LengthUnit::Inches);
    edit.stepUp();
    EXPECT_EQ(edit.text(), "2.10 in");

    for (const auto& [typed, shown] :
         {std::pair{"5000", "999.00 in"}, {"-2000", "-1000.00 in"}, {"1x.5", "1.50 in"}}) {
        Type(edit, typed);
        edit.interpretText();
        EXPECT_EQ(edit.text().toStdString(), shown);
    }
}

TEST(FilePrompts, FiltersTakeQtsForm)
{
    EXPECT_EQ(NameFilters("Plots (*.plt)|*.plt;*.hp2|All files|*.*||"),
              QStringList({"Plots (*.plt *.hp2)", "All files (*)"}));
}

} // namespace
} // namespace platform::ui
