#include "shopfloor/jobs/ui/doc_fields/doc_field_picker.h"
#include "shopfloor/jobs/ui/doc_fields/doc_fields_page.h"

#include "platform/files.h"
#include "platform/station.h"
#include "support/folders.h"
#include "support/recording_sink.h"
#include "support/ui/windows.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <gmock/gmock.h>

namespace shopfloor::jobs {
namespace {

using testing::ElementsAre;

/// Six levels below "Architecture,ARCH", with an empty line, a line two tabs in and a seventh
/// level that is left out.
constexpr std::string_view SixLevels = "Architecture,ARCH\r\n"
                                       "\tPlans\r\n"
                                       "\r\n"
                                       "\t\t\tArchitecture,ARCH\r\n"
                                       "\t\tStructure,STR\r\n"
                                       "\t\t\tLevel 4\r\n"
                                       "\t\t\t\tLevel 5\r\n"
                                       "\t\t\t\t\tLevel 6\r\n"
                                       "\t\t\t\t\t\tToo deep\r\n"
                                       "\t\t\t\t\tLevel 6b\r\n"
                                       "\tElevations\r\n"
                                       "Civil\r\n";

std::vector<std::string> Texts(const std::vector<DocFieldNode>& nodes)
{
    std::vector<std::string> texts;
    for (const DocFieldNode& node : nodes)
        texts.push_back(node.text);
    return texts;
}

TEST(DocFieldList, TakesEveryDeeperLineAsAChildAndStopsAtTheSixthLevel)
{
    const auto top = ParseDocFieldList(SixLevels);
    EXPECT_THAT(Texts(top), ElementsAre("Architecture\nARCH", "Civil"));
    const auto& plans = top[0].children[0];
    EXPECT_THAT(Texts(top[0].children), ElementsAre("Plans", "Elevations"));
    EXPECT_THAT(Texts(plans.children), ElementsAre("Architecture\nARCH", "Structure\nSTR"));
    const auto& level5 = plans.children[1].children[0].children[0];
    EXPECT_THAT(Texts(level5.children), ElementsAre("Level 6", "Level 6b"));
    EXPECT_TRUE(level5.children[0].children.empty());

    EXPECT_TRUE(ParseDocFieldList("\tIndented first\r\nNext\r\n").empty());
    EXPECT_EQ(DocFieldResult("Architecture\nARCH", 0), "Architecture");
    EXPECT_EQ(DocFieldResult("Architecture\nARCH", 2), "ARCH");
    EXPECT_EQ(DocFieldResult("Plans", 3), "Plans");
}

TEST(DocFieldPicker, WalksDownAndClosesAtTheSixthLevel)
{
    const std::string list = test::WriteScratch("fields.txt", SixLevels).string();
    CDocFieldPickerDlg picker(list);
    auto& back = test::Child<QPushButton>(picker, "back");
    auto& entries = test::Child<QListWidget>(picker, "entries");
    EXPECT_FALSE(back.isEnabled());
    EXPECT_EQ(entries.count(), 2);

    picker.Choose(0);
    picker.Choose(1); // Elevations, which has nothing below it
    EXPECT_EQ(entries.count(), 0);
    EXPECT_TRUE(back.isEnabled());
    picker.Back();
    picker.Choose(0); // Plans
    picker.Choose(0);
    EXPECT_EQ(picker.Results()[2], "ARCH");
    picker.Back();
    picker.Choose(1); // Structure
    picker.Choose(0);
    picker.Choose(0);
    test::Snapshot(picker, "doc_field_picker");
    EXPECT_EQ(picker.Level(), 5);
    picker.Choose(1);
    EXPECT_EQ(picker.result(), QDialog::Accepted);
    EXPECT_THAT(picker.Results(),
                ElementsAre("Architecture", "Plans", "STR", "Level 4", "Level 5", "Level 6b"));
}

TEST(DocFieldPicker, AListThatCannotBeReadIsSaidAndLeavesThePickerEmpty)
{
    const test::RecordingSink boxes;
    CDocFieldPickerDlg picker(test::Scratch("missing.txt"));
    EXPECT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(test::Child<QListWidget>(picker, "entries").count(), 0);
}

TEST(DocFieldsPage, FillsItsTextsFromThePickerAndShowsTheInformationPage)
{
    DocFields fields{.texts = {}, .listFile = test::WriteScratch("fields.txt", SixLevels)};
    DocFieldsPage page(fields);
    test::WhenModal([](QWidget& window) {
        auto& picker = dynamic_cast<CDocFieldPickerDlg&>(window);
        for (const int row : {0, 0, 1, 0, 0, 0})
            picker.Choose(row);
    });
    test::Click(page, "pick");
    EXPECT_EQ(test::Child<QLineEdit>(page, "docField3").text(), "STR");
    EXPECT_EQ(test::Child<QLineEdit>(page, "docField6").text(), "Level 6");
    EXPECT_TRUE(fields.texts[0].empty()) << "stored only when the page is";
    page.Store();
    EXPECT_EQ(fields.texts[0], "Architecture");
    test::Snapshot(page, "doc_fields_page");

    EXPECT_TRUE(platform::FileExists(platform::ProgramFolder() + "/rzm_info.html"));
    QString title;
    test::WhenModal([&](QWidget& window) { title = window.windowTitle(); });
    test::Click(page, "information");
    EXPECT_EQ(title, "Layered document");
}

} // namespace
} // namespace shopfloor::jobs
