// The batch dialog shows its model's rows in the tree-list control and hands the control's edits
// back to it.
#include "netpublish/ui/batch_publish_dialog.h"

#include "netpublish/rzm_metadata.h"
#include "netpublish/settings.h"
#include "platform/messenger.h"
#include "platform/ui/icons.h"
#include "rzm/container/rzm_document.h"
#include "support/folders.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <set>

namespace netpublish::ui {
namespace {

std::string LayeredDocument(const std::string& name)
{
    const std::string path = ::test::Scratch(name).string();
    CRZM document(path.c_str(), "", 1);
    EXPECT_EQ(document.AddNewPageToFile(), 1);
    EXPECT_TRUE(document.Close());
    return path;
}

class Boxes final : public platform::MessageSink {
public:
    Boxes() { previous_ = platform::SetMessageSink(this); }
    ~Boxes() override { platform::SetMessageSink(previous_); }
    platform::Answer Show(const platform::Box& box) override
    {
        shown.push_back(box.message.text);
        return platform::Answer::Ok;
    }
    std::vector<std::string> shown;

private:
    platform::MessageSink* previous_ = nullptr;
};

TEST(BatchPublishDialog, ShowsTheRowsAndStoresOnlyWhatAnEditEndedWith)
{
    Boxes boxes;
    BatchPublish model;
    ASSERT_TRUE(model.Open());
    BatchPublishDialog dialog(model);
    dialog.AddFiles({QString::fromStdString(LayeredDocument("plan (1.0.0.0.0.0.2).rzm")),
                     QString::fromStdString(::test::WriteScratch("plan.plt", "IN;").string())});
    ASSERT_EQ(dialog.List().GetCount(), 1);
    EXPECT_EQ(boxes.shown.size(), 1u);
    const std::int32_t item = dialog.List().GetItemFromIndex(0);
    EXPECT_EQ(dialog.List().GetItemText(item, 0), "plan.rzm");
    EXPECT_EQ(dialog.List().GetItemText(item, 1), "plan");
    EXPECT_EQ(dialog.List().GetItemText(item, 4), model.Choices().front());

    auto* control = dialog.List().Window();
    emit control->EndLabelEditEvent(0, 2, 0, "Ground floor");
    emit control->EndLabelEditEvent(-1, 2, 0, "replayed");
    EXPECT_EQ(model.Row(0).Description, "Ground floor");
    EXPECT_EQ(dialog.List().GetItemText(item, 2), "Ground floor");
    emit control->EndLabelEditEvent(0, 1, 0, "bad#name");
    EXPECT_EQ(model.Row(0).SheetName, "plan");
    EXPECT_EQ(boxes.shown.size(), 2u);

    // OK without a target to publish to stays open: nothing was sent.
    dialog.show();
    QTest::mouseClick(dialog.findChild<QPushButton*>("ok"), Qt::LeftButton);
    EXPECT_TRUE(dialog.isVisible());
    QTest::mouseClick(dialog.findChild<QPushButton*>("cancel"), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

// At its first opening the dialog is wide enough for every column at its stored width: none is
// cut off or behind a scroll bar.
TEST(BatchPublishDialog, OpensWideEnoughToShowEveryColumn)
{
    Settings().columnWidths = NetPublishSettings().columnWidths;
    BatchPublish model;
    ASSERT_TRUE(model.Open());
    BatchPublishDialog dialog(model);
    dialog.AddFiles({QString::fromStdString(LayeredDocument("wide.rzm"))});
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    const auto* header = qobject_cast<const QHeaderView*>(dialog.List().Window()->Header());
    ASSERT_TRUE(header);
    ASSERT_EQ(header->count(), BatchColumnCount);
    for (int column = 0; column < BatchColumnCount; ++column) {
        EXPECT_GE(header->sectionSize(column), NetPublishSettings().columnWidths[column]) << column;
        EXPECT_GE(header->sectionViewportPosition(column), 0) << column;
        EXPECT_LE(header->sectionViewportPosition(column) + header->sectionSize(column),
                  header->viewport()->width())
            << column;
    }
}

TEST(BatchPublishDialog, EnterEndsTheEditInHandAndNeverPressesOk)
{
    Boxes boxes;
    BatchPublish model;
    ASSERT_TRUE(model.Open());
    BatchPublishDialog dialog(model);
    dialog.AddFiles({QString::fromStdString(LayeredDocument("entered.rzm"))});
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QSignalSpy okPressed(dialog.findChild<QPushButton*>("ok"), &QPushButton::clicked);
    auto* control = dialog.List().Window();
    const std::int32_t item = dialog.List().GetItemFromIndex(0);

    // A typed description, and a choice made with the keys in a list cell.
    ASSERT_EQ(dialog.List().EditThisItem(item, 2), 1);
    auto* line = qobject_cast<QLineEdit*>(control->OpenEditor());
    ASSERT_TRUE(line);
    line->selectAll();
    QTest::keyClicks(line, "Ground floor");
    QTest::keyClick(line, Qt::Key_Return);
    QTest::qWait(50);
    EXPECT_EQ(model.Row(0).Description, "Ground floor");
    EXPECT_FALSE(control->OpenEditor());

    // A refused sheet name is shown in a box and its cell opened again.
    ASSERT_EQ(dialog.List().EditThisItem(item, 1), 1);
    line = qobject_cast<QLineEdit*>(control->OpenEditor());
    ASSERT_TRUE(line);
    line->selectAll();
    QTest::keyClicks(line, "bad#name");
    QTest::keyClick(line, Qt::Key_Return);
    QTest::qWait(50);
    EXPECT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(model.Row(0).SheetName, "entered");
    ASSERT_TRUE(control->OpenEditor());
    EXPECT_TRUE(control->OpenEditor()->isVisible());
    QTest::keyClick(control->OpenEditor(), Qt::Key_Escape);
    QTest::qWait(50);

    ASSERT_EQ(dialog.List().EditThisItem(item, 4), 1);
    auto* combo = qobject_cast<QComboBox*>(control->OpenEditor());
    ASSERT_TRUE(combo);
    QTest::keyClick(combo, Qt::Key_Return);
    QTest::qWait(50);
    EXPECT_FALSE(control->OpenEditor());
    EXPECT_EQ(model.Row(0).Choice, model.Choices().front());

    // Without an edit in hand, Enter on the list or on a target's name does nothing either.
    for (QWidget* focus : {static_cast<QWidget*>(control), dialog.findChild<QWidget*>("vault")}) {
        focus->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter, Qt::KeypadModifier);
    }
    QTest::qWait(50);
    EXPECT_EQ(okPressed.count(), 0);
    EXPECT_TRUE(dialog.isVisible());
}

TEST(BatchPublishDialog, OpensTheMenuWhereTheListWasClickedAndKeepsTheColumnWidths)
{
    Boxes boxes;
    BatchPublish model;
    ASSERT_TRUE(model.Open());
    auto dialog = std::make_unique<BatchPublishDialog>(model);
    dialog->AddFiles({QString::fromStdString(LayeredDocument("menu.rzm"))});
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    auto* control = dialog->List().Window();
    const QPoint click(40, 5);
    QPoint shownAt;
    QTimer::singleShot(0, [&] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            shownAt = menu->pos();
            menu->close();
        }
    });
    emit control->ContextMenuEvent(0, 3, click.x(), click.y(), 0);
    EXPECT_EQ(shownAt, control->Tree()->mapToGlobal(click));

    dialog->List().SetColumnWidth(2, 123);
    dialog.reset();
    BatchPublishDialog again(model);
    EXPECT_EQ(again.List().GetColumnWidth(2), 123);
}

// Each row shows the picture of its file's kind, and the kinds are told apart.
TEST(BatchPublishDialog, ARowShowsThePictureOfItsFilesKind)
{
    const std::pair<const char*, const char*> kinds[] = {
        {"notes.dat", "file-unknown"}, {"floor.JUV", "file-vector"}, {"scan.tif", "file-raster"},
        {"scan.cals", "file-cals"},    {"title.lbl", "label"},       {"plan.rzm", "file-layered"}};
    BatchPublish model;
    ASSERT_TRUE(model.Open());
    BatchPublishDialog dialog(model);
    QStringList files;
    for (const auto& [name, picture] : kinds)
        files.push_back(QString::fromStdString(LayeredDocument(name)));
    dialog.AddFiles(files);
    ASSERT_EQ(dialog.List().GetCount(), static_cast<std::int32_t>(std::size(kinds)));

    const auto* tree =
        qobject_cast<const QAbstractItemView*>(dialog.List().Window()->Tree()->parent());
    ASSERT_TRUE(tree);
    const QSize size(16, 16);
    std::set<QByteArray> seen;
    for (int row = 0; row < static_cast<int>(std::size(kinds)); ++row) {
        const QIcon shown = tree->model()->index(row, 0).data(Qt::DecorationRole).value<QIcon>();
        ASSERT_FALSE(shown.isNull()) << kinds[row].first;
        const QImage picture = shown.pixmap(size).toImage();
        EXPECT_EQ(picture, platform::ui::LoadIcon(kinds[row].second).pixmap(size).toImage())
            << kinds[row].first;
        seen.insert(
            QByteArray(reinterpret_cast<const char*>(picture.constBits()), picture.sizeInBytes()));
    }
    EXPECT_EQ(seen.size(), std::size(kinds));
}

} // namespace
} // namespace netpublish::ui
