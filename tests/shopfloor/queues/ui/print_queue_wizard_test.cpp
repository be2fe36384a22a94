#include "shopfloor/queues/ui/print_queue_wizard.h"

#include "platform/ui/number_edit.h"
#include "shopfloor/shell/station.h"
#include "support/folders.h"
#include "support/recording_sink.h"
#include "support/shell.h"
#include "support/ui/windows.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include <gmock/gmock.h>

#include <algorithm>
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
    PQPropertySheet sheet(station.Values(), station.Config().Papers, test::Scratch("q/in/POLL"));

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
    Click(sheet, "next");
    Click(sheet, "next");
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

TEST(PrintQueueWizard, TheJobOptionsAreTheJobDefaultsControlsAndReachTheFolder)
{
    shell::Station station;
    const test::RecordingSink boxes({Answer::No, Answer::No});
    PQPropertySheet sheet(station.Values(), station.Config().Papers, test::Scratch("q/in/POLL"));
    Child<QComboBox>(sheet, "folderName").setEditText("Plans");
    Click(sheet, "next");
    auto& page = Child<QWidget>(sheet, "jobOptions");
    ASSERT_FALSE(page.isHidden());
    test::Snapshot(sheet, "print_queue_options");

    // The paper list is the station's list of sizes.
    auto& paper = Child<QComboBox>(page, "paper");
    const auto& sizes = station.Config().Papers.PaperSizeList();
    const auto inches = std::ranges::find_if(sizes, [](const auto& size) { return !size.Metric; });
    ASSERT_NE(inches, sizes.end());
    const int chosen = static_cast<int>(inches - sizes.begin());
    ASSERT_GT(paper.count(), chosen);
    EXPECT_THAT(paper.itemText(chosen).toStdString(), testing::HasSubstr(inches->Name));
    paper.setCurrentIndex(chosen);
    Child<QComboBox>(page, "scale").setCurrentIndex(5);
    Child<QComboBox>(page, "alignment").setCurrentIndex(7);
    Child<QComboBox>(page, "orientation").setCurrentIndex(4);
    Child<QSpinBox>(page, "copies").setValue(3);
    Click(sheet, "ok");
    const std::string file = test::Scratch("q/in/POLLPlans/SAMPLE.INI");
    EXPECT_EQ(ReadBack(file, "JOB", "Copies"), "3");
    EXPECT_EQ(ReadBack(file, "JOB", "Scale"), "0.707");
    EXPECT_EQ(ReadBack(file, "JOB", "Center"), "20");
    EXPECT_EQ(ReadBack(file, "JOB", "Mirror"), "Yes");
    EXPECT_NEAR(std::stod(ReadBack(file, "JOB", "PaperWidth")), inches->Width, 0.01);
    EXPECT_NEAR(std::stod(ReadBack(file, "JOB", "PaperHeight")), inches->Height, 0.01);

    // The folder's options come back on the page.
    PQPropertySheet again(station.Values(), station.Config().Papers, test::Scratch("q/in/POLL"));
    Child<QComboBox>(again, "folderName").setEditText("POLLPlans");
    Click(again, "next");
    EXPECT_EQ(Child<QComboBox>(again, "scale").currentIndex(), 5);
    EXPECT_EQ(Child<QComboBox>(again, "paper").currentIndex(), chosen);
}

TEST(PrintQueueWizard, AFolderThatCannotBeMadeIsSaidAndNothingIsAsked)
{
    shell::Station station;
    test::WriteScratch("q/in/POLLPlans", "a file where the folder would go");
    const test::RecordingSink boxes;
    PQPropertySheet sheet(station.Values(), station.Config().Papers, test::Scratch("q/in/POLL"));
    Child<QComboBox>(sheet, "folderName").setEditText("Plans");
    Click(sheet, "ok");
    EXPECT_THAT(boxes.Numbers(), testing::ElementsAre(60132, 64710));
    EXPECT_NE(sheet.result(), QDialog::Accepted);
}

} // namespace
} // namespace shopfloor::queues
