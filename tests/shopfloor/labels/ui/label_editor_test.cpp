#include "platform/files.h"
#include "platform/ui/length_edit.h"
#include "platform/ui/position_picker.h"
#include "shopfloor/jobs/ui/job_command_ids.h"
#include "shopfloor/jobs/ui/job_feature.h"
#include "shopfloor/jobs/ui/job_window.h"
#include "shopfloor/labels/label_file.h"
#include "shopfloor/labels/ui/label_command.h"
#include "shopfloor/labels/ui/label_dialog.h"
#include "shopfloor/labels/ui/label_previews.h"
#include "shopfloor/shell/station.h"
#include "shopfloor/shell/ui/workspace.h"
#include "support/folders.h"
#include "support/recording_sink.h"
#include "support/ui/windows.h"

#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>

#include <gmock/gmock.h>

namespace shopfloor::labels {
namespace {

using test::Child;
using test::Scratch;

constexpr int DateRow = 1;
constexpr int CompanyRow = 8;

class LabelEditor : public testing::Test {
protected:
    LabelEditor() { station.Values().Folders.Labels = Scratch(); }

    test::RecordingSink sink;
    shell::Station station;
};

TEST_F(LabelEditor, SavesWhatBothPagesShow)
{
    test::WhenModal([](QWidget& dialog) {
        Child<QLineEdit>(dialog, "name").setText("Front");
        Child<QPlainTextEdit>(dialog, "text").setPlainText("Checked $DATE\nfor $DUEDATE");
        const auto& fields = Child<QListWidget>(dialog, "fields");
        fields.item(CompanyRow)->setCheckState(Qt::Checked);
        test::Snapshot(dialog, "label_page");
        EXPECT_EQ(fields.item(DateRow)->checkState(), Qt::Checked);
        fields.item(DateRow)->setCheckState(Qt::Unchecked);
        Child<QSpinBox>(dialog, "textAngle").stepDown();

        dialog.findChild<QTabWidget*>()->setCurrentIndex(1);
        EXPECT_EQ(Child<QSpinBox>(dialog, "rotation").value(), 359);
        Child<QSpinBox>(dialog, "rotation").setValue(90);
        Child<platform::ui::PositionPicker>(dialog, "position").SetPosition(5);
        Child<platform::ui::LengthEdit>(dialog, "xOffset").SetInches(-2);
        test::Snapshot(dialog, "label_place");
        test::Click(dialog, "ok");
    });
    ASSERT_EQ(EditLabel(nullptr, station), Scratch("Front.LBL"));

    const std::string file = test::Slurp(Scratch("Front.LBL"));
    ASSERT_EQ(file.size(), 2172u);
    EXPECT_EQ(file.substr(0, 8), std::string("\x8F\xFC\x34\xED\xDC\xFF\xFF\xFF"));
    EXPECT_STREQ(file.c_str() + 172, "Checked\r\nfor $DUEDATE $COMPANY");
    const records::LABEL_INFO label = ReadLabelFile(Scratch("Front.LBL"));
    EXPECT_EQ(std::tuple(label.TextAngle, label.Position, label.XOffset), std::tuple(900, 5, -800));
    EXPECT_THAT(station.Recent(shell::RecentList::Stamps).Paths(),
                testing::ElementsAre(Scratch("Front.LBL")));
}

TEST_F(LabelEditor, RefusesAFileOfAnotherKind)
{
    test::WriteScratch("job.lbl", "\x8C\xFC\x34\xED" + std::string(3000, 'x'));
    const CLabelPrintDlg dialog(station, "job.lbl", nullptr);
    EXPECT_THAT(sink.Numbers(), testing::ElementsAre(60082));
    EXPECT_EQ(Child<QPlainTextEdit>(dialog, "text").toPlainText(), "");
}

TEST_F(LabelEditor, TheJobWindowOpensItsLabelAndCancelAsksToSave)
{
    records::LABEL_INFO label = NewLabel();
    label.Text = "old";
    WriteLabelFile(Scratch("a.lbl"), label);
    shell::Workspace workspace(station);
    InstallLabels(workspace);
    jobs::JobWindow& window = jobs::JobFeature::Of(workspace).GetCurrentJobView();
    window.GetJob().AddFile(Scratch("a.lbl"));

    test::WhenModal([](QWidget& dialog) {
        Child<QPlainTextEdit>(dialog, "text").appendPlainText("new");
        test::WhenModal([](QWidget& box) {
            dynamic_cast<QMessageBox&>(box).button(QMessageBox::Yes)->click();
        });
        test::Click(dialog, "cancel");
    });
    EXPECT_TRUE(window.Commands().Run(cmd::EditLabel));
    EXPECT_EQ(ReadLabelFile(Scratch("a.lbl")).Text, "old\r\nnew");
}

TEST(StampPlace, TheStampSitsAtItsPlaceAndMovesByItsOffsetsAtTheSheetsScale)
{
    records::LABEL_INFO label = NewLabel();
    label.Position = 4; // the centre
    PlacePreview preview(label);
    const QRect sheet = preview.contentsRect();
    const QRect centred = preview.StampRect();
    EXPECT_LE(std::abs(centred.center().x() - sheet.center().x()), 1);
    EXPECT_LE(std::abs(centred.center().y() - sheet.center().y()), 1);

    // Six inches up and two to the left, on a sheet of 36 by 24 inches.
    label.YOffset = 2400;
    label.XOffset = -800;
    const QRect moved = preview.StampRect();
    EXPECT_EQ(centred.top() - moved.top(), sheet.height() / 4);
    EXPECT_EQ(centred.left() - moved.left(), sheet.width() / 18);

    label.Position = -1;
    EXPECT_TRUE(preview.StampRect().isNull());
}

} // namespace
} // namespace shopfloor::labels
