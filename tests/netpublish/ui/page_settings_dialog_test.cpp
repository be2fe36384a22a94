// The page settings of a layered document, driven as an operator drives them.
#include "netpublish/errors.h"
#include "netpublish/info_objects.h"
#include "netpublish/publisher.h"
#include "netpublish/triangle_sheet.h"
#include "netpublish/ui/page_settings_dialog.h"
#include "netpublishl/netpublishl.h"
#include "rzm/container/rzm_document.h"
#include "support/folders.h"
#include "support/recording_sink.h"
#include "support/ui/windows.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

namespace netpublish::ui {
namespace {

constexpr int Inch = 400;

/// A layered document with one drawing of 36 by 24 inches on paper of that size.
std::string Document(const std::string& name)
{
    const std::string drawing = ::test::WriteTriangleSheet(name, name + ".juv");
    const auto info = NewRzmInfo();
    EXPECT_EQ(info->put_PaperWidth(Variant(36.0)), platform::S_OK);
    EXPECT_EQ(info->put_PaperHeight(Variant(24.0)), platform::S_OK);
    EXPECT_EQ(info->put_OrigDrawingFilename(Variant(name)), platform::S_OK);
    Variant target(::test::Scratch(name + ".rzm").string());
    Publisher publisher;
    EXPECT_EQ(publisher.WriteRzm(Variant(""), Variant(drawing),
                                 Variant(info.As<platform::IDispatch>()), &target),
              platform::S_OK);
    return ::test::Scratch(name + ".rzm").string();
}

template <class T>
T* Child(QWidget& dialog, const char* name)
{
    T* found = dialog.findChild<T*>(name);
    EXPECT_TRUE(found) << name;
    return found;
}

double Number(IKzwRZMInfo& info, HRESULT (IKzwRZMInfo::*get)(Variant*))
{
    Variant value;
    double number = -1;
    EXPECT_EQ((info.*get)(&value), platform::S_OK);
    EXPECT_EQ(value.ConvertTo(number), platform::S_OK);
    return number;
}

/// A page description whose paper width cannot be written, as one of another program may fail.
class RefusingInfo final : public platform::Object<IKzwRZMInfo> {
    Ptr<IKzwRZMInfo> info_ = NewRzmInfo();

public:
    HRESULT get_PaperWidth(Variant* value) override { return info_->get_PaperWidth(value); }
    HRESULT put_PaperWidth(const Variant&) override { return platform::E_FAIL; }

#define FORWARD(Name)                                                                              \
    HRESULT get_##Name(Variant* value) override                                                    \
    {                                                                                              \
        return info_->get_##Name(value);                                                           \
    }                                                                                              \
    HRESULT put_##Name(const Variant& value) override                                              \
    {                                                                                              \
        return info_->put_##Name(value);                                                           \
    }
    // clang-format off
    FORWARD(TransRZMFilename) FORWARD(PreviewGuid) FORWARD(ThumbnailGuid) FORWARD(DrawingGuid)
    FORWARD(RzmGuid) FORWARD(ContainerGuid) FORWARD(Discipline) FORWARD(Rotation)
    FORWARD(PaperHeight) FORWARD(Alignment) FORWARD(PenSetFullPath) FORWARD(PenSetName)
    FORWARD(PageGuid) FORWARD(PenSetGuid) FORWARD(ThumbnailHeight) FORWARD(PenSetDelete)
    FORWARD(LowDateTime) FORWARD(HighDateTime) FORWARD(CreationApp) FORWARD(CreationAppVerMajor)
    FORWARD(CreationAppVerMinor) FORWARD(RzmPlotPrefsFilename) FORWARD(IsRepublish)
    FORWARD(OrigDrawingFilename) FORWARD(DisciplineGuid) FORWARD(BorderRemoval)
    FORWARD(PaperUnits) FORWARD(DrawingXOffset) FORWARD(DrawingYOffset) FORWARD(HorzPixels)
    FORWARD(VertPixels) FORWARD(HorzDPI) FORWARD(VertDPI) FORWARD(CurrentPage) FORWARD(BorderSize)
    FORWARD(RZMGuidBefore)
};
// clang-format on
#undef FORWARD

class PageSettings : public testing::Test {
protected:
    void Open(const std::string& path)
    {
        dialog_ = std::make_unique<CPageSettingsDlg>(path, path);
        dialog_->SetInfo(info_);
        dialog_->Open();
        dialog_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog_.get()));
    }

    Ptr<IKzwRZMInfo> info_ = NewRzmInfo();
    std::unique_ptr<CPageSettingsDlg> dialog_;
};

TEST_F(PageSettings, PaperBorderAndAlignmentChosenByHandReachTheDescriptionAndTheDocument)
{
    const std::string path = Document("plan");
    Open(path);
    // The document's own paper is the ARCH D sheet, in inches.
    auto* paper = Child<QComboBox>(*dialog_, "paperSize");
    EXPECT_EQ(paper->currentIndex(), 15);
    EXPECT_EQ(Child<QLineEdit>(*dialog_, "paperWidth")->text(), "36");
    EXPECT_EQ(Child<QLabel>(*dialog_, "widthUnits")->text(), "in");
    ::test::Snapshot(*dialog_, "page_settings");

    // ISO A1 by its place in the list, then ANSI A, the last one.
    paper->setFocus();
    for (int step = 15; step > 3; --step)
        QTest::keyClick(paper, Qt::Key_Up);
    EXPECT_EQ(paper->currentIndex(), 3);
    EXPECT_EQ(Child<QLabel>(*dialog_, "heightUnits")->text(), "mm");
    EXPECT_EQ(Child<QLineEdit>(*dialog_, "paperHeight")->text(), "594");
    EXPECT_EQ(Child<QComboBox>(*dialog_, "border")->itemText(1), " 1.27 mm");
    QTest::keyClick(paper, Qt::Key_End);
    EXPECT_EQ(Child<QLineEdit>(*dialog_, "paperWidth")->text(), "11");
    EXPECT_EQ(Child<QLineEdit>(*dialog_, "paperHeight")->text(), "8.5");
    EXPECT_EQ(Child<QComboBox>(*dialog_, "border")->itemText(1), " 0.05 in");

    auto* border = Child<QComboBox>(*dialog_, "border");
    border->setFocus();
    QTest::keyClick(border, Qt::Key_Down);
    QTest::keyClick(border, Qt::Key_Down);
    EXPECT_EQ(border->currentIndex(), 2);
    auto* alignment = Child<QComboBox>(*dialog_, "alignment");
    alignment->setFocus();
    QTest::keyClick(alignment, Qt::Key_End);
    EXPECT_TRUE(Child<QRadioButton>(*dialog_, "zoomMode")->isChecked());
    QTest::mouseClick(Child<QPushButton>(*dialog_, "ok"), Qt::LeftButton);
    EXPECT_EQ(dialog_->result(), QDialog::Accepted);

    EXPECT_EQ(Number(*info_, &IKzwRZMInfo::get_PaperWidth), 11);
    EXPECT_EQ(Number(*info_, &IKzwRZMInfo::get_PaperHeight), 8.5);
    EXPECT_EQ(Number(*info_, &IKzwRZMInfo::get_PaperUnits), 0);
    EXPECT_EQ(Number(*info_, &IKzwRZMInfo::get_BorderRemoval), 1);
    EXPECT_EQ(Number(*info_, &IKzwRZMInfo::get_BorderSize), 40);
    EXPECT_EQ(Number(*info_, &IKzwRZMInfo::get_Alignment), 40);

    // Closing writes the drawing's new paper into the document.
    dialog_.reset();
    CRZM document(path.c_str(), "", 0);
    ASSERT_TRUE(document.m_bOpen);
    const tagRZMDrawing* record = document.DrawingData(0);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->PaperWidth * Inch / record->PaperHorzDPI, 11u * Inch);
    EXPECT_EQ(record->PaperHeight * Inch / record->PaperVertDPI, 8u * Inch + Inch / 2);
}

TEST_F(PageSettings, ATypedLengthIsCheckedAsTheEditIsLeftAndCancelKeepsEverything)
{
    const std::string path = Document("typed");
    Open(path);
    ::test::RecordingSink boxes;
    auto* width = Child<QLineEdit>(*dialog_, "paperWidth");
    auto* height = Child<QLineEdit>(*dialog_, "paperHeight");
    const auto type = [&](QLineEdit* edit, const char* text) {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Tab);
    };
    type(width, "0");
    type(width, "-4");
    EXPECT_EQ(boxes.Numbers(),
              (std::vector<std::uint32_t>{netpubtext::PaperLengthZero.number,
                                          netpubtext::PaperLengthNotANumber.number}));
    EXPECT_TRUE(width->hasFocus());
    // 24 by 36 is the ARCH D sheet upright; "24abc" counts as 24.
    type(width, "24abc");
    type(height, "36");
    EXPECT_EQ(Child<QComboBox>(*dialog_, "paperSize")->currentIndex(), 15);
    EXPECT_EQ(width->text(), "24");

    type(width, "0");
    QTest::mouseClick(Child<QPushButton>(*dialog_, "cancel"), Qt::LeftButton);
    EXPECT_EQ(dialog_->result(), QDialog::Rejected);
    EXPECT_EQ(boxes.Numbers().size(), 3u);
    Variant untouched;
    EXPECT_EQ(info_->get_PaperUnits(&untouched), platform::S_OK);
    EXPECT_EQ(Number(*info_, &IKzwRZMInfo::get_PaperWidth), 0);
}

TEST_F(PageSettings, ADescriptionThatRefusesAWriteLeavesTheDocumentAsItWas)
{
    const std::string path = Document("refusing");
    info_ = platform::MakeObject<RefusingInfo>();
    Open(path);
    auto* paper = Child<QComboBox>(*dialog_, "paperSize");
    paper->setFocus();
    QTest::keyClick(paper, Qt::Key_End);
    QTest::mouseClick(Child<QPushButton>(*dialog_, "ok"), Qt::LeftButton);
    EXPECT_EQ(dialog_->result(), QDialog::Rejected);
    dialog_.reset();
    // The drawing keeps its own paper of 36 inches.
    CRZM document(path.c_str(), "", 0);
    ASSERT_TRUE(document.m_bOpen);
    const tagRZMDrawing* record = document.DrawingData(0);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->PaperWidth * Inch / record->PaperHorzDPI, 36u * Inch);
}

TEST_F(PageSettings, ADocumentThatIsNotThereIsRefusedAndNotMade)
{
    const std::string path = ::test::Scratch("absent.rzm").string();
    EXPECT_EQ(RunPageSettings(0, path, info_), NETPUB_E_RZMFILEOPEN);
    EXPECT_FALSE(std::filesystem::exists(path));
}

} // namespace
} // namespace netpublish::ui
