#include "platform/paths.h"
#include "platform/station.h"
#include "platform/ui/edit_list.h"
#include "shopfloor/settings/ui/config_sheet.h"
#include "shopfloor/shell/command_ids.h"
#include "shopfloor/shell/station.h"
#include "shopfloor/shell/ui/workspace.h"
#include "support/folders.h"
#include "support/recording_sink.h"
#include "support/shell.h"
#include "support/ui/windows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QListWidget>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QToolButton>

#include <gmock/gmock.h>

namespace shopfloor {
namespace {

using test::Child;

using enum Config::Page;

QStringList Entries(const QComboBox& list)
{
    QStringList entries;
    for (int i = 0; i < list.count(); ++i)
        entries << list.itemText(i);
    return entries;
}

/// What configparser reads from "size.ini".
std::string SizeIni(const std::string& expression)
{
    const std::string path = platform::JoinPath(platform::WindowsFolder(), "size.ini");
    return test::Shell("python3 -c \"import configparser; c = configparser.ConfigParser(); "
                       "c.read('" +
                       path + "'); print(" + expression + ")\"");
}

class ConfigSheetTest : public testing::Test {
protected:
    /// Opens the sheet, runs `drive` on it, and answers whether it ended with OK.
    bool RunSheet(const std::function<void(QWidget&, QTabWidget&)>& drive)
    {
        Config sheet(station, nullptr);
        test::WhenModal(
            [&](QWidget& dialog) { drive(dialog, Child<QTabWidget>(dialog, "pages")); });
        return sheet.Run();
    }

    test::RecordingSink sink;
    shell::Station station{{.ledgerLibrary = "NoSuchLedger.so"}};
};

TEST_F(ConfigSheetTest, NewPaperSizesAreStoredOldestFirstAndShownNewestFirst)
{
    EXPECT_TRUE(RunSheet([](QWidget& dialog, QTabWidget& pages) {
        pages.setCurrentIndex(PaperPage);
        Child<QPushButton>(dialog, "newSize").click();
        Child<QPushButton>(dialog, "newSize").click();
        auto& list = Child<platform::ui::CEditListCtrl>(dialog, "userSizes");
        list.EndEditing();
        EXPECT_EQ(list.CellText(0, 0), "New size 1");
        test::Click(dialog, "apply");
        test::Click(dialog, "ok");
    }));
    EXPECT_EQ(SizeIni("c['PAPER_SIZES']['COUNT']"), "2\n");
    EXPECT_EQ(SizeIni("c['PAPER_SIZES']['name1']"), "New size 1\n");
    EXPECT_EQ(SizeIni("c['PAPER_SIZES']['width1']"), "24.0000\n");
    EXPECT_EQ(station.Config().Papers.UserSizes.back().Name, "New size 1");
}

TEST_F(ConfigSheetTest, ACellHoldsItsRowsRangeAndTheUnitsConvertTheRow)
{
    RunSheet([](QWidget& dialog, QTabWidget& pages) {
        pages.setCurrentIndex(PaperPage);
        test::Click(dialog, "newSize");
        auto& list = Child<platform::ui::CEditListCtrl>(dialog, "userSizes");
        list.EndEditing();
        const auto edit = [&list](int column, const std::function<void(QWidget&)>& type) {
            list.setCurrentCell(0, column);
            list.editItem(list.item(0, column));
            // Closed editors linger until the event loop deletes them: the newest is open.
            type(*list.findChildren<QWidget*>("cellEditor").last());
            list.EndEditing();
        };
        edit(1, [](QWidget& editor) { test::Type(editor, "2500"); });
        EXPECT_EQ(list.CellText(0, 1), "2000.00");
        edit(2, [](QWidget& editor) { test::Type(editor, "36"); });
        edit(3, [](QWidget& editor) { dynamic_cast<QComboBox&>(editor).setCurrentIndex(1); });
        EXPECT_EQ(list.CellText(0, 3), "mm");
        EXPECT_EQ(list.CellText(0, 1), "50800");
        EXPECT_EQ(list.CellText(0, 2), "914");
    });
}

TEST_F(ConfigSheetTest, APaperTableOf31SizesTakesNoMore)
{
    PaperSizes& papers = station.Config().Papers;
    papers.UserSizes.assign(PaperSizes::MaxUserSizes, {10, 10, false, "small", 1});
    RunSheet([](QWidget& dialog, QTabWidget& pages) {
        pages.setCurrentIndex(PaperPage);
        EXPECT_FALSE(Child<QPushButton>(dialog, "newSize").isEnabled());
        Child<platform::ui::CEditListCtrl>(dialog, "userSizes").selectRow(3);
        Child<QPushButton>(dialog, "deleteSize").click();
        EXPECT_TRUE(Child<QPushButton>(dialog, "newSize").isEnabled());
    });
}

TEST_F(ConfigSheetTest, EveryColumnOfTheShopsOwnSizesIsInSight)
{
    RunSheet([](QWidget& dialog, QTabWidget& pages) {
        pages.setCurrentIndex(PaperPage);
        auto& list = Child<platform::ui::CEditListCtrl>(dialog, "userSizes");
        QCoreApplication::processEvents();
        EXPECT_EQ(list.horizontalScrollBar()->maximum(), 0) << "the units column is cut off";
    });
}

TEST_F(ConfigSheetTest, TheJobDefaultsOfferThePaperSizesAsTheyAreEdited)
{
    RunSheet([](QWidget& dialog, QTabWidget& pages) {
        pages.setCurrentIndex(JobDefaultsPage);
        const auto& paper = Child<QComboBox>(dialog, "paper");
        EXPECT_FALSE(Entries(paper).filter("ANSI").isEmpty());
        pages.setCurrentIndex(PaperPage);
        Child<QCheckBox>(dialog, "group2").setChecked(false);
        pages.setCurrentIndex(JobDefaultsPage);
        EXPECT_TRUE(Entries(paper).filter("ANSI").isEmpty());
    });
}

TEST_F(ConfigSheetTest, ASizeThatNoEntryHasShowsInTheUnitsOfTheGeneralPage)
{
    station.Values().Drawing.PaperWidth = 10;
    station.Values().Drawing.PaperHeight = 10;
    RunSheet([](QWidget& dialog, QTabWidget& pages) {
        pages.setCurrentIndex(JobDefaultsPage);
        auto& paper = Child<QComboBox>(dialog, "paper");
        EXPECT_EQ(paper.currentText(), "10.00 x 10.00 in");
        pages.setCurrentIndex(GeneralPage);
        Child<QRadioButton>(dialog, "units1").setChecked(true);
        pages.setCurrentIndex(JobDefaultsPage);
        EXPECT_EQ(paper.currentText(), "254 x 254 mm");
        const int custom = paper.count() - 1;
        paper.setCurrentIndex(0);
        EXPECT_EQ(paper.count(), custom);
    });
}

TEST_F(ConfigSheetTest, TheJobDefaultsShowTheOperatorsDecimalSeparator)
{
    station.Values().Drawing.PaperWidth = 10;
    station.Values().Drawing.PaperHeight = 10;
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    RunSheet([](QWidget& dialog, QTabWidget& pages) {
        pages.setCurrentIndex(JobDefaultsPage);
        const auto& paper = Child<QComboBox>(dialog, "paper");
        EXPECT_EQ(paper.currentText(), "10,00 x 10,00 in");
        EXPECT_TRUE(Entries(paper).contains("ANSI A: 11,0 x 8,5 in"));
        EXPECT_TRUE(Entries(Child<QComboBox>(dialog, "scale")).contains("33,3%"));
        EXPECT_FALSE(Entries(Child<QComboBox>(dialog, "borderRemoval")).filter(",").isEmpty());
        pages.setCurrentIndex(PaperPage);
        const auto& standard = Child<QListWidget>(dialog, "standardSizes");
        QStringList listed;
        for (int row = 0; row < standard.count(); ++row)
            listed << standard.item(row)->text();
        EXPECT_FALSE(listed.filter("11,00 x 8,50 in").isEmpty()) << listed.join("|").toStdString();
    });
    QLocale::setDefault(before);
}

TEST_F(ConfigSheetTest, AShopsSizeIsTypedAndShownWithTheOperatorsDecimalSeparator)
{
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_TRUE(RunSheet([](QWidget& dialog, QTabWidget& pages) {
        pages.setCurrentIndex(PaperPage);
        test::Click(dialog, "newSize");
        auto& list = Child<platform::ui::CEditListCtrl>(dialog, "userSizes");
        list.EndEditing();
        EXPECT_EQ(list.item(0, 1)->text().toStdString(), "24,00");
        list.setCurrentCell(0, 1);
        list.editItem(list.item(0, 1));
        test::Type(*list.findChildren<QWidget*>("cellEditor").last(), "12,5");
        list.EndEditing();
        EXPECT_EQ(list.item(0, 1)->text().toStdString(), "12,50");
        EXPECT_EQ(list.CellText(0, 1).toStdString(), "12.50");
        test::Click(dialog, "ok");
    }));
    QLocale::setDefault(before);
    EXPECT_EQ(SizeIni("c['PAPER_SIZES']['width0']"), "12.5000\n");
}

TEST_F(ConfigSheetTest, AMillimetreSizeIsStoredInInchesAndAutomaticPaperLocksTheList)
{
    EXPECT_TRUE(RunSheet([](QWidget& dialog, QTabWidget& pages) {
        pages.setCurrentIndex(JobDefaultsPage);
        auto& paper = Child<QComboBox>(dialog, "paper");
        EXPECT_TRUE(paper.isEnabled());
        paper.setCurrentIndex(paper.findText("ISO A1", Qt::MatchStartsWith));
        test::Click(dialog, "ok");
    }));
    EXPECT_NEAR(station.Values().Drawing.PaperWidth, 33.110, 5e-4);
    EXPECT_NEAR(station.Values().Drawing.PaperHeight, 23.386, 5e-4);

    station.Values().Job.AutoPaperSize = true;
    RunSheet([](QWidget& dialog, QTabWidget& pages) {
        pages.setCurrentIndex(JobDefaultsPage);
        EXPECT_FALSE(Child<QComboBox>(dialog, "paper").isEnabled());
        Child<QCheckBox>(dialog, "autoPaper").setChecked(false);
        EXPECT_TRUE(Child<QComboBox>(dialog, "paper").isEnabled());
    });
}

TEST_F(ConfigSheetTest, AFullTableOfMethodsTakesNoMoreAndSaysSo)
{
    WorkingValues& values = station.Values();
    for (TransferMethod& method : values.Transfer.TransferMethodTable)
        method = {.Name = "method", .Program = "/bin/true"};
    RunSheet([](QWidget& dialog, QTabWidget& pages) {
        pages.setCurrentIndex(TransferPage);
        bool told = false;
        test::WhenModal([&](QWidget& box) { told = qobject_cast<QMessageBox*>(&box) != nullptr; });
        test::Click(dialog, "addMethod");
        EXPECT_TRUE(told);
    });
    EXPECT_EQ(values.Transfer.MethodCount(), values.Transfer.TransferMethodTable.size());
}

TEST_F(ConfigSheetTest, AProgramIsChosenAmongFilesThatRunInTheFolderOfTheOneNamed)
{
    RunSheet([](QWidget& dialog, QTabWidget& pages) {
        pages.setCurrentIndex(PostScriptPage);
        auto& interpreter = Child<platform::ui::PathEdit>(dialog, "interpreter");
        interpreter.SetPath("/bin/sh");
        bool asked = false;
        test::WhenModal([&](QWidget& prompt) {
            const auto& files = dynamic_cast<QFileDialog&>(prompt);
            EXPECT_TRUE(files.filter() & QDir::Executable);
            EXPECT_EQ(files.directory().absolutePath(), QDir("/bin").absolutePath());
            asked = true;
        });
        interpreter.findChild<QToolButton*>()->click();
        EXPECT_TRUE(asked);
    });
}

TEST_F(ConfigSheetTest, BrowsingForOneFolderKeepsWhatWasTypedIntoAnother)
{
    RunSheet([](QWidget& dialog, QTabWidget& pages) {
        pages.setCurrentIndex(FolderPage);
        auto& jobs = Child<platform::ui::PathEdit>(dialog, "jobs");
        jobs.SetPath("/typed/but/not/stored");
        test::WhenModal([](QWidget&) {}); // the folder prompt, cancelled
        Child<platform::ui::PathEdit>(dialog, "labels").findChild<QToolButton*>()->click();
        EXPECT_EQ(jobs.Path(), "/typed/but/not/stored");
    });
}

TEST_F(ConfigSheetTest, OptionsIsRefusedWhileTheStationIsLocked)
{
    shell::Workspace workspace(station);
    InstallConfiguration(workspace);
    station.Values().General.SystemLocked = true;
    EXPECT_FALSE(workspace.Commands().Run(cmd::Options));
    station.Values().General.SystemLocked = false;
    bool opened = false;
    test::WhenModal([&](QWidget&) { opened = true; });
    EXPECT_TRUE(workspace.Commands().Run(cmd::Options));
    EXPECT_TRUE(opened);
}

TEST_F(ConfigSheetTest, LeavingTheGeneralPageSetsFoldingEvenWhenTheSheetIsCancelled)
{
    station.Values().Job.FoldEnabled = false;
    EXPECT_FALSE(RunSheet([](QWidget& dialog, QTabWidget& pages) {
        Child<QCheckBox>(dialog, "fold").setChecked(true);
        pages.setCurrentIndex(FolderPage);
    }));
    EXPECT_TRUE(station.Values().Job.FoldEnabled);
}

TEST_F(ConfigSheetTest, LoggingStaysOffWithoutTheAccountingLibrary)
{
    RunSheet([](QWidget& dialog, QTabWidget&) {
        auto& logging = Child<QCheckBox>(dialog, "logging");
        logging.setChecked(true);
        EXPECT_FALSE(logging.isChecked());
        EXPECT_FALSE(Child<QCheckBox>(dialog, "weekly").isEnabled());
    });
}

TEST_F(ConfigSheetTest, AnEmptyFolderKeepsTheSheetOpenOnItAfterTheFoldersBeforeItAreChecked)
{
    RunSheet([this](QWidget& dialog, QTabWidget& pages) {
        pages.setCurrentIndex(FolderPage);
        pages.setCurrentIndex(GeneralPage);
        for (const char* folder : {"converted", "jobs", "labels", "pens", "drawings"})
            Child<platform::ui::PathEdit>(dialog, folder)
                .SetPath(test::Scratch(std::string("missing/") + folder).string());
        Child<platform::ui::PathEdit>(dialog, "scans").SetPath("");
        bool complained = false;
        test::WhenModal([&](QWidget&) { complained = true; });
        test::Click(dialog, "ok");
        EXPECT_TRUE(complained);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(pages.currentIndex(), FolderPage);
        std::vector<std::string> offered;
        for (const std::string& text : sink.Texts())
            offered.push_back(text.substr(text.rfind('/') + 1, 4));
        EXPECT_THAT(offered, testing::ElementsAre("conv", "jobs", "labe", "pens", "draw"));
    });
}

TEST_F(ConfigSheetTest, EveryPageInBothUnits)
{
    for (const bool metric : {false, true}) {
        station.Values().Drawing.Units =
            metric ? records::Units::Millimetres : records::Units::Inches;
        RunSheet([metric](QWidget& dialog, QTabWidget& pages) {
            for (int page = 0; page < pages.count(); ++page) {
                pages.setCurrentIndex(page);
                test::Snapshot(dialog, QString("config_%1_%2").arg(page).arg(metric ? "mm" : "in"));
            }
        });
    }
}

} // namespace
} // namespace shopfloor
