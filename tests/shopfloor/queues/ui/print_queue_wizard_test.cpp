#include "shopfloor/queues/ui/print_queue_wizard.h"

#include "platform/ui/number_edit.h"
#include "shopfloor/shell/station.h"
#include "support/folders.h"
#include "support/recording_sink.h"
#include "support/shell.h"
#include "support/ui/windows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include <fmt/format.h>
#include <gmock/gmock.h>

#include <filesystem>

namespace shopfloor::queues {
namespace {

namespace fs = std::filesystem;
using platform::Answer;
using test::Child;
using test::Click;

std::string ReadBack(const std::string& file, const std::string& section, const std::string& key)
{
    return test::Shell("python3 -c \"import configparser; c = configparser.ConfigParser(); "
                       "c.optionxform = str; c.read('" +
                       file + "'); print(c['" + section + "']['" + key + "'], end='')\"");
}

TEST(PrintQueueWizard, SavesOneFolderTwiceInARun)
{
    shell::Station station;
    fs::create_directories(test::Scratch("q/in/POLLOld"));
    fs::create_directories(test::Scratch("q/in/other"));
    const test::RecordingSink boxes({Answer::Yes, Answer::No});
    PQPropertySheet sheet(station.Config(), test::Scratch("q/in/POLL"));

    auto& names = Child<QComboBox>(sheet, "folderName");
    ASSERT_EQ(names.count(), 1);
    EXPECT_EQ(names.itemText(0), "POLLOld");
    EXPECT_FALSE(Child<QPushButton>(sheet, "ok").isEnabled());
    EXPECT_FALSE(Child<QPushButton>(sheet, "back").isEnabled());
    names.setEditText("Plans");
    EXPECT_TRUE(Child<QPushButton>(sheet, "ok").isEnabled());
    test::Snapshot(sheet, "print_queue_name");

    Click(sheet, "next");
    EXPECT_EQ(sheet.CurrentPage(), 1);
    EXPECT_TRUE(Child<QPushButton>(sheet, "back").isEnabled());
    EXPECT_TRUE(Child<QPushButton>(sheet, "next").isEnabled());
    Click(sheet, "next");
    EXPECT_EQ(sheet.CurrentPage(), 2);
    EXPECT_FALSE(Child<QPushButton>(sheet, "next").isEnabled());
    Click(sheet, "scale1122");
    test::Snapshot(sheet, "print_queue_cad");
    Click(sheet, "apply");
    const std::string file = test::Scratch("q/in/POLLPlans/SAMPLE.INI");
    EXPECT_EQ(ReadBack(file, "TARNIX", "Scale"), "48");
    EXPECT_EQ(sheet.CurrentPage(), 0) << "Yes: another folder";
    EXPECT_TRUE(names.currentText().isEmpty());

    names.setEditText("POLLPlans");
    sheet.ShowPage(2);
    EXPECT_EQ(Child<platform::ui::NumberEdit>(sheet, "scale").Line()->text(), "48")
        << "what the folder holds";
    Click(sheet, "scale1130");
    Click(sheet, "ok");
    EXPECT_EQ(sheet.result(), QDialog::Accepted);
    EXPECT_EQ(ReadBack(file, "TARNIX", "Scale"), "96") << "the second save";
    EXPECT_EQ(ReadBack(file, "TARNIX", "UseSavedExtents"), "Yes");
    EXPECT_EQ(ReadBack(file, "JOB", "Copies"), std::to_string(station.Values().Drawing.Copies));
    EXPECT_THAT(boxes.Numbers(), testing::ElementsAre(63281, 63281));
}

TEST(PrintQueueWizard, TheOptionsPageShowsTheFoldersJobOptionsAndWritesThem)
{
    shell::Station station;
    test::WriteScratch("q/in/POLLOld/SAMPLE.INI", "[JOB]\nCopies=4\nScale=0.3\nCenter=20\n"
                                                  "BorderRemoval=100\nRotate90=Yes\nMedia=3\n");
    const test::RecordingSink boxes({Answer::No});
    PQPropertySheet sheet(station.Config(), test::Scratch("q/in/POLL"));
    Child<QComboBox>(sheet, "folderName").setCurrentIndex(0);
    Click(sheet, "next");
    test::Snapshot(sheet, "print_queue_options");

    auto& copies = Child<QSpinBox>(sheet, "copies");
    const auto choice = [&sheet](const char* name) -> QComboBox& {
        return Child<QComboBox>(sheet, name);
    };
    EXPECT_EQ(copies.value(), 4);
    EXPECT_EQ(choice("scale").currentIndex(), 2) << "0.3 is shown as 0.333";
    EXPECT_EQ(choice("alignment").currentIndex(), 7);
    EXPECT_EQ(choice("borderRemoval").currentIndex(), 3);
    EXPECT_EQ(choice("orientation").currentIndex(), 1);
    EXPECT_EQ(choice("media").currentIndex(), 2);

    copies.setValue(2);
    choice("orientation").setCurrentIndex(3);
    choice("paper").setCurrentIndex(1);
    const PaperSizeEntry paper = station.Config().Papers.PaperSizeList().at(1);
    const double inches = paper.Metric ? 1 / 25.4 : 1;
    Click(sheet, "ok");
    EXPECT_EQ(sheet.result(), QDialog::Accepted);

    const std::string file = test::Scratch("q/in/POLLOld/SAMPLE.INI");
    const std::vector<std::pair<const char*, std::string>> written = {
        {"Copies", "2"},
        {"Scale", "0.333"},
        {"Center", "20"},
        {"BorderRemoval", "100"},
        {"Rotate90", "Yes"},
        {"Rotate180", "Yes"},
        {"Mirror", "No"},
        {"Media", "3"},
        {"SameAsDrawingSize", "No"},
        {"PaperWidth", fmt::format("{:f}", paper.Width * inches)},
        {"PaperHeight", fmt::format("{:f}", paper.Height * inches)}};
    for (const auto& [key, value] : written)
        EXPECT_EQ(ReadBack(file, "JOB", key), value) << key;
    EXPECT_EQ(ReadBack(file, "TARNIX", "Scale"), std::to_string(station.Values().Cad.Plot.Scale))
        << "the CAD page, never shown, writes the program's defaults";
}

TEST(PrintQueueWizard, SameAsDrawingSizeTakesThePaperListAway)
{
    shell::Station station;
    const test::RecordingSink boxes({Answer::No});
    PQPropertySheet sheet(station.Config(), test::Scratch("q/in/POLL"));
    Child<QComboBox>(sheet, "folderName").setEditText("Plans");
    Click(sheet, "next");
    auto& paper = Child<QComboBox>(sheet, "paper");
    auto& same = Child<QCheckBox>(sheet, "autoPaper");
    same.setChecked(false);
    EXPECT_TRUE(paper.isEnabled());
    same.setChecked(true);
    EXPECT_FALSE(paper.isEnabled());
    Click(sheet, "ok");
    EXPECT_EQ(ReadBack(test::Scratch("q/in/POLLPlans/SAMPLE.INI"), "JOB", "SameAsDrawingSize"),
              "Yes");
}

TEST(PrintQueueWizard, AFolderThatCannotBeMadeIsSaidAndNothingIsAsked)
{
    shell::Station station;
    test::WriteScratch("q/in/POLLPlans", "a file where the folder would go");
    const test::RecordingSink boxes;
    PQPropertySheet sheet(station.Config(), test::Scratch("q/in/POLL"));
    Child<QComboBox>(sheet, "folderName").setEditText("Plans");
    Click(sheet, "ok");
    EXPECT_THAT(boxes.Numbers(), testing::ElementsAre(60132, 64710));
    EXPECT_NE(sheet.result(), QDialog::Accepted);
}

} // namespace
} // namespace shopfloor::queues
