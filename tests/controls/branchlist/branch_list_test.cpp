#include "../control_host.h"
#include "controls/branchlist/ui/branch_list_ctrl.h"
#include "controls/branchlist/ui/branch_list_prop_page.h"
#include "controls/hosting/ui/dispatch_call.h"
#include "controls/hosting/ui/hosted_control.h"
#include "platform/class_table.h"
#include "support/ui/windows.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>

#include <memory>

namespace controls::branchlist {
namespace {

using platform::Variant;

/// A host of the control that finds its cells on the screen.
class BranchListHost : public test::ControlHost<CBranchListCtrl> {
protected:
    BranchListHost() : ControlHost(ProgId, Members(), {500, 300}) {}

    /// Where the cell of the item with that text shows.
    QPoint CentreOf(const QString& text, int column)
    {
        QTreeView* tree = control_->findChild<QTreeView*>("treeList");
        const QModelIndexList found =
            tree->model()->match(tree->model()->index(0, 0), Qt::DisplayRole, text, 1,
                                 Qt::MatchExactly | Qt::MatchRecursive);
        EXPECT_EQ(found.size(), 1) << text.toStdString();
        return found.isEmpty() ? QPoint()
                               : tree->visualRect(found[0].siblingAtColumn(column)).center();
    }
};

TEST_F(BranchListHost, EveryMemberOfTheTableIsCallableByName)
{
    const QMetaObject& meta = *control_->metaObject();
    int methods = 0;
    for (const DispatchMember& member : Members().Members()) {
        if (member.kind == MemberKind::Method) {
            ++methods;
            bool found = false;
            for (int i = 0; i < meta.methodCount(); ++i)
                found |=
                    meta.method(i).name() == QByteArray(member.name.data(), member.name.size());
            EXPECT_TRUE(found) << member.name;
        } else if (member.kind != MemberKind::Event) {
            EXPECT_GE(meta.indexOfProperty(std::string(member.name).c_str()), 0) << member.name;
        }
    }
    EXPECT_EQ(methods, 76);
    std::vector<Variant> none;
    EXPECT_EQ(Invoke(*control_, Members(), 99, none), platform::DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(Invoke(*control_, Members(), 25, last_ = {Variant(1)}),
              platform::DISP_E_BADPARAMCOUNT);
}

TEST_F(BranchListHost, ItemsAndTheirRecordsCrossTheInterface)
{
    EXPECT_EQ(Number("InsertColumn", {0, "File", 0, 150, 0}), 0);
    EXPECT_EQ(Number("InsertColumn", {1, "Sheet", 0, 100, 1}), 1);
    const std::int32_t item = Number("InsertItem", {"plan.plt"});
    ASSERT_GT(item, 0);
    Call("SetItemText", {item, 1, "A-101"});
    EXPECT_EQ(Call("GetItemText", {item, 1}), Variant("A-101"));
    EXPECT_TRUE(control_->IsModified());
    EXPECT_EQ(Number("SetItemData", {item, 77}), 1);

    Variant::Array asked(record::Count, Variant(std::int32_t{0}));
    asked[record::Mask] = std::int32_t{mask::Text | mask::Data};
    asked[record::Item] = item;
    asked[record::Text] = "";
    EXPECT_EQ(Number("GetItem", {Variant(asked)}), 1);
    const auto* answer = last_[0].GetIf<Variant::Array>();
    ASSERT_TRUE(answer);
    ASSERT_EQ(answer->size(), record::Count);
    EXPECT_EQ((*answer)[record::Text], Variant("plan.plt"));
    EXPECT_EQ((*answer)[record::Data], Variant(std::int32_t{77}));

    Variant::Array changed = *answer;
    changed[record::Text] = "renamed.plt";
    EXPECT_EQ(Number("SetItem", {Variant(changed)}), 1);
    EXPECT_EQ(Call("GetItemText", {item, 0}), Variant("renamed.plt"));

    // A record shorter than ten elements, an item that was never handed out, a dead one.
    changed.resize(5);
    EXPECT_EQ(Number("SetItem", {Variant(changed)}), 0);
    EXPECT_EQ(Number("GetItem", {Variant(changed)}), 0);
    EXPECT_EQ(Number("SetItem", {Variant("no record")}), 0);
    EXPECT_EQ(Number("GetItemData", {item + 1000}), 0);
    EXPECT_EQ(Number("GetItemIndex", {item + 1000}), -1);
    EXPECT_EQ(Number("DeleteItem", {item, true}), 1);
    EXPECT_EQ(Number("DeleteItem", {item, true}), 0);
    EXPECT_EQ(Number("SetItemFont", {Number("InsertItem", {"x"}), 12345, 0}), 0)
        << "a font handle that nobody registered";

    // An image list's handle is no font's, nor the other way; a deleted drop target is none.
    const std::int32_t other = Number("InsertItem", {"other.plt"});
    const int font = control_->RegisterFont(QFont());
    const int images = control_->RegisterImageList({QIcon()});
    EXPECT_EQ(Number("SetItemFont", {other, images, 0}), 0);
    EXPECT_EQ(Number("SetImageList", {font, 0}), 0);
    EXPECT_EQ(Number("SetItemFont", {other, font, 0}), 1);
    EXPECT_EQ(Number("GetItemFont", {other, 0}), font);
    EXPECT_EQ(Number("SelectDropTarget", {other}), 1);
    EXPECT_EQ(Number("GetDropHilightItem"), other);
    EXPECT_EQ(Number("DeleteItem", {other, false}), 1);
    EXPECT_EQ(Number("GetDropHilightItem"), 0);
}

TEST_F(BranchListHost, AColumnInsertedFirstAfterTheItemsLeavesThemTheirColumn)
{
    EXPECT_EQ(Number("InsertColumn", {0, "Sheet", 0, 100, 0}), 0);
    EXPECT_EQ(Number("InsertColumn", {0, "File", 0, 150, 0}), 0) << "no items yet";
    const std::int32_t first = Number("InsertItem", {"a.plt"});
    const std::int32_t second = Number("InsertItem", {"b.plt"});
    EXPECT_EQ(Number("InsertColumn", {0, "Size", 0, 80, 0}), 1);
    EXPECT_EQ(Number("GetColumnsCount"), 3);
    EXPECT_EQ(Call("GetItemText", {second, 0}), Variant("b.plt"));
    EXPECT_EQ(Number("GetPrevVisibleItem", {second, true}), first);
}

TEST_F(BranchListHost, PropertiesAndRedraw)
{
    Variant value;
    EXPECT_EQ(PutProperty(*control_, Members(), 9, Variant(std::int32_t{5})), SetNotSupported);
    EXPECT_EQ(GetProperty(*control_, Members(), 9, value), platform::S_OK);
    EXPECT_EQ(value, Variant(std::int32_t{1}));
    constexpr std::int32_t ReadyStateId = -525, Complete = 4;
    EXPECT_EQ(GetProperty(*control_, Members(), ReadyStateId, value), platform::S_OK);
    EXPECT_EQ(value, Variant(Complete)) << "nothing is loaded after creation";
    EXPECT_EQ(PutProperty(*control_, Members(), 8, Variant(false)), platform::S_OK);
    EXPECT_EQ(Number("GetExStyle") & style::RowSelect, 0);

    QWidget* tree = control_->findChild<QTreeView*>("treeList");
    Call("SetRedraw", {false});
    Call("SetRedraw", {false});
    Call("SetRedraw", {true});
    EXPECT_FALSE(tree->updatesEnabled());
    Call("SetRedraw", {true});
    EXPECT_TRUE(tree->updatesEnabled());
    Call("SetRedraw", {true});
    EXPECT_TRUE(tree->updatesEnabled());

    const int list = control_->RegisterImageList({QIcon()});
    EXPECT_EQ(Number("SetImageList", {list, 2}), 0);
    EXPECT_EQ(Number("GetImageList", {2}), 0);
    EXPECT_EQ(Number("SetImageList", {list, 0}), 0);
    EXPECT_EQ(Number("GetImageList", {0}), list);
}

TEST_F(BranchListHost, AComboEditReportsTheWholeChoiceAndACancelReportsNoRow)
{
    Number("InsertColumn", {0, "File", 0, 150, 0});
    Number("InsertColumn", {1, "Discipline", 0, 250, 1});
    const std::int32_t item = Number("InsertItem", {"plan.plt"});
    const std::string longest = "Mechanical and Electrical"; // 25 characters
    ASSERT_EQ(longest.size(), 25u);
    Call("SetEditMode",
         {item, CBranchListCtrl::ETCOMBO(), Variant(Variant::Array{"Civil", Variant(longest)}), 1});
    QSignalSpy ended(control_, &CBranchListCtrl::EndLabelEditEvent);
    QSignalSpy changed(control_, &CBranchListCtrl::ComboBoxSelChanged);

    ASSERT_EQ(Number("EditThisItem", {item, 1}), 1);
    auto* combo = qobject_cast<QComboBox*>(control_->OpenEditor());
    ASSERT_TRUE(combo);
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_Down);
    QTest::keyClick(combo, Qt::Key_Down);
    QTest::keyClick(combo, Qt::Key_Return);
    QApplication::processEvents();
    ASSERT_EQ(ended.count(), 1);
    EXPECT_EQ(ended[0][0].toInt(), 0);
    EXPECT_EQ(ended[0][1].toInt(), 1);
    EXPECT_EQ(ended[0][2].toInt(), 1);
    EXPECT_EQ(ended[0][3].toString().toStdString(), longest);
    EXPECT_EQ(Call("GetItemText", {item, 1}), Variant(longest));
    EXPECT_FALSE(changed.isEmpty());
    EXPECT_EQ(changed.last()[3].toString().toStdString(), longest);

    Call("SetPlainEditMode", {item, 1});
    ASSERT_EQ(Number("EditThisItem", {item, 1}), 1);
    auto* line = qobject_cast<QLineEdit*>(control_->OpenEditor());
    ASSERT_TRUE(line);
    QTest::keyClicks(line, "typed");
    QTest::keyClick(line, Qt::Key_Escape);
    QApplication::processEvents();
    ASSERT_EQ(ended.count(), 2);
    EXPECT_EQ(ended[1][0].toInt(), CancelledRow);
    EXPECT_EQ(Call("GetItemText", {item, 1}), Variant(longest));

    Call("SetNoEditMode", {item, 1});
    EXPECT_EQ(Number("EditThisItem", {item, 1}), 0);
}

TEST_F(BranchListHost, ThePropertyPageSetsTheTreesStyles)
{
    platform::Ptr<IHostedControl> object;
    ASSERT_EQ(platform::CreateInstance(PropertyPageProgId, object), platform::S_OK);
    auto* page = qobject_cast<CBranchListPropPage*>(object->Control());
    ASSERT_TRUE(page);
    const auto box = [&](const char* name) {
        auto* found = page->findChild<QCheckBox*>(name);
        EXPECT_TRUE(found) << name;
        return found;
    };
    const char* names[] = {"hasLines",   "hasButtons", "linesAtRoot",
                           "editLabels", "showSelect", "rowSelect"};
    for (const char* name : names)
        EXPECT_EQ(box(name)->isChecked(), std::string_view(name) != "showSelect") << name;

    control_->SetRowSelect(false);
    page->SetObjects({control_});
    EXPECT_FALSE(box("rowSelect")->isChecked()) << "the page shows the control's values";
    page->show();
    ::test::Snapshot(*page, "branch_list_properties");
    box("hasLines")->setChecked(false);
    box("showSelect")->setChecked(true);
    page->Apply();
    EXPECT_FALSE(control_->HasLines());
    EXPECT_TRUE(control_->ShowSelect());
    EXPECT_FALSE(control_->RowSelect());
    EXPECT_TRUE(control_->HasBtn());
}

TEST_F(BranchListHost, ItemsMoveCopyAndSortWithTheirChildren)
{
    const std::int32_t a = Number("InsertItem", {"b"});
    const std::int32_t child = Number("InsertItemAfter", {"child", a, place::Last});
    const std::int32_t grandchild = Number("InsertItemAfter", {"grandchild", child, place::Last});
    const std::int32_t c = Number("InsertItem", {"a"});
    ASSERT_GT(grandchild, 0);

    EXPECT_EQ(Number("MoveItem", {a, child, place::Last}), 0) << "into its own child";
    EXPECT_EQ(Number("MoveItem", {child, c, place::Last}), 1);
    EXPECT_EQ(Number("GetParentItem", {child}), c);
    EXPECT_EQ(Number("GetChildItem", {child}), grandchild) << "the child kept its own";
    EXPECT_EQ(Number("CopyItem", {c, child, place::Last, true}), 0);
    EXPECT_EQ(Number("CopyItem", {c, a, place::Last, true}), 1);
    EXPECT_EQ(Number("GetCount"), 7);

    EXPECT_EQ(Number("SortChildren", {Number("GetRootItem"), 0, true}), 1);
    EXPECT_EQ(Number("GetChildItem", {Number("GetRootItem")}), c);
    EXPECT_EQ(Number("GetNextSiblingItem", {c}), a);
    EXPECT_EQ(Number("SortChildren", {Number("GetRootItem"), 0, false}), 1);
    EXPECT_EQ(Number("GetChildItem", {Number("GetRootItem")}), a);

    // A sort keeps which branches are open, down to the grandchildren.
    EXPECT_EQ(Number("Expand", {c, expand::Expand}), 1);
    EXPECT_EQ(Number("Expand", {child, expand::Expand}), 1);
    EXPECT_EQ(Number("SortChildren", {Number("GetRootItem"), 0, true}), 1);
    EXPECT_EQ(Number("GetItemState", {c, state::Expanded}), state::Expanded);
    EXPECT_EQ(Number("GetItemState", {child, state::Expanded}), state::Expanded);
    EXPECT_EQ(Number("GetItemState", {a, state::Expanded}), 0);

    EXPECT_EQ(Number("HideItem", {c, true}), 1);
    EXPECT_EQ(Number("GetFirstHiddenItem"), c);
    EXPECT_EQ(Number("GetItemIndex", {c}), -1);
    EXPECT_EQ(Number("MoveItem", {c, Number("GetRootItem"), place::First}), 1);
    EXPECT_EQ(Number("IsItemHidden", {c}), 1) << "hidden after the move";
    EXPECT_EQ(Number("SortChildren", {Number("GetRootItem"), 0, true}), 1);
    EXPECT_EQ(Number("IsItemHidden", {c}), 1) << "hidden after the sort";
    EXPECT_EQ(Number("GetItemIndex", {c}), -1);
    EXPECT_EQ(Number("GetParentItem", {child}), c) << "the sort kept the children";
}

TEST_F(BranchListHost, RightClicksNameTheRowOrTheHeader)
{
    Number("InsertColumn", {0, "File", 0, 150, 0});
    Number("InsertColumn", {1, "Sheet", 0, 100, 1});
    Number("InsertItem", {"first"});
    Number("InsertItem", {"second"});
    QSignalSpy menus(control_, &CBranchListCtrl::ContextMenuEvent);

    QWidget* header = control_->Header();
    QContextMenuEvent onHeader(QContextMenuEvent::Mouse, QPoint(200, 5),
                               header->mapToGlobal(QPoint(200, 5)));
    header->setContextMenuPolicy(Qt::CustomContextMenu);
    emit static_cast<QHeaderView*>(header)->customContextMenuRequested(QPoint(200, 5));
    const QPoint cell = CentreOf("second", 1);
    QContextMenuEvent onRow(QContextMenuEvent::Mouse, cell, control_->Tree()->mapToGlobal(cell));
    QApplication::sendEvent(control_->Tree(), &onRow);

    ASSERT_EQ(menus.count(), 2);
    EXPECT_EQ(menus[0][0].toInt(), HeaderRow);
    EXPECT_EQ(menus[0][1].toInt(), 1);
    EXPECT_EQ(menus[1][0].toInt(), 1);
    EXPECT_EQ(menus[1][1].toInt(), 1);
    EXPECT_NE(menus[1][4].toInt() & hit::OnRight, 0);
}

TEST_F(BranchListHost, TopLevelOnlySelectionLeavesAClickedChildAlone)
{
    const std::int32_t top = Number("InsertItem", {"top"});
    const std::int32_t other = Number("InsertItem", {"other"});
    const std::int32_t child = Number("InsertItemAfter", {"child", top, place::Last});
    Call("Expand", {top, expand::Expand});
    control_->SetMultiSelTopOnly(true);
    QSignalSpy ups(control_, &CBranchListCtrl::MouseUp);

    QTest::mouseClick(control_->Tree(), Qt::LeftButton, {}, CentreOf("top", 0));
    QTest::mouseClick(control_->Tree(), Qt::LeftButton, Qt::ControlModifier, CentreOf("other", 0));
    EXPECT_EQ(Number("GetItemState", {other, state::Selected}), state::Selected);
    QTest::mouseClick(control_->Tree(), Qt::LeftButton, Qt::ControlModifier, CentreOf("child", 0));
    EXPECT_EQ(Number("GetItemState", {child, state::Selected}), state::Selected);
    EXPECT_EQ(Number("GetItemState", {top, state::Selected}), 0);
    EXPECT_EQ(Number("GetItemState", {other, state::Selected}), 0);
    ASSERT_EQ(ups.count(), 3);
    EXPECT_EQ(ups.last()[1].toInt(), 2) << "Control";
}

TEST_F(BranchListHost, EnterActivatesTheClickedItemUntilItIsDeleted)
{
    const std::int32_t first = Number("InsertItem", {"first"});
    const std::int32_t second = Number("InsertItem", {"second"});
    QSignalSpy activated(control_, &CBranchListCtrl::ItemActivateEvent);

    QTest::mouseClick(control_->Tree(), Qt::LeftButton, {}, CentreOf("first", 0));
    QTest::keyClick(control_->Tree(), Qt::Key_Return);
    ASSERT_EQ(activated.count(), 1);
    EXPECT_EQ(activated[0][0].toInt(), first);

    // The clicked row is gone: the row that took its place was never clicked.
    EXPECT_TRUE(Number("DeleteItem", {first, 1}));
    QTest::keyClick(control_->Tree(), Qt::Key_Return);
    EXPECT_EQ(activated.count(), 1);
    EXPECT_EQ(Number("GetItemFromIndex", {0}), second);
}

TEST_F(BranchListHost, ThePointsOfEventsAndHitTestAreTheSameClientPixels)
{
    Number("InsertColumn", {0, "File", 0, 150, 0});
    Number("InsertColumn", {1, "Sheet", 0, 100, 1});
    Number("InsertItem", {"first"});
    const std::int32_t second = Number("InsertItem", {"second"});
    Number("InsertItem", {"third"});
    QSignalSpy ups(control_, &CBranchListCtrl::MouseUp);
    QSignalSpy menus(control_, &CBranchListCtrl::ContextMenuEvent);

    const QPoint cell = CentreOf("second", 1);
    QTest::mouseClick(control_->Tree(), Qt::LeftButton, {}, cell);
    QContextMenuEvent onRow(QContextMenuEvent::Mouse, cell, control_->Tree()->mapToGlobal(cell));
    QApplication::sendEvent(control_->Tree(), &onRow);
    ASSERT_EQ(ups.count(), 1);
    ASSERT_EQ(menus.count(), 1);

    // A container asks what lies under the point that an event gave it.
    const QPoint client = control_->Tree()->mapTo(control_, cell);
    for (const QPoint given : {QPoint(ups[0][2].toInt(), ups[0][3].toInt()),
                               QPoint(menus[0][2].toInt(), menus[0][3].toInt())}) {
        EXPECT_EQ(given, client);
        int flags = 0;
        EXPECT_EQ(control_->HitTest(given.x(), given.y(), flags), second);
        EXPECT_NE(flags & hit::OnRight, 0);
    }
}

TEST_F(BranchListHost, ACellTooNarrowForItsTextShowsItAsItsTip)
{
    Number("InsertColumn", {0, "File", 0, 150, 0});
    Number("InsertColumn", {1, "Discipline", 0, 77, 1});
    Number("InsertColumn", {2, "Publish as", 0, 100, 2});
    const std::int32_t item = Number("InsertItem", {"plan.plt"});
    Call("SetItemText", {item, 1, "<New discipline>"});
    const std::int32_t other = Number("InsertItem", {"section.plt"});
    Call("SetItemText", {other, 1, "Civil"});

    QWidget* viewport = control_->findChild<QTreeView*>("treeList")->viewport();
    const auto tipAt = [&](const QString& text, int column) {
        QToolTip::hideText();
        EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }));
        const QPoint cell = CentreOf(text, column);
        QHelpEvent help(QEvent::ToolTip, cell, viewport->mapToGlobal(cell));
        QApplication::sendEvent(viewport, &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    EXPECT_EQ(tipAt("plan.plt", 1), "<New discipline>");
    EXPECT_EQ(tipAt("section.plt", 1), "") << "a text that fits needs no tip";
    EXPECT_EQ(tipAt("plan.plt", 0), "");
    EXPECT_EQ(Number("GetColumnWidth", {1}), 77) << "the column keeps its width";
}

} // namespace
} // namespace controls::branchlist
