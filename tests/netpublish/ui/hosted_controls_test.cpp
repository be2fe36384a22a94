#include "netpublish/ui/branch_list_wrapper.h"

#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace netpublish::ui {
namespace {

TEST(CBranchList, CreatesTheControlByItsClassAndCallsItsMembers)
{
    QWidget dialog;
    CBranchList list;
    ASSERT_TRUE(list.Create(&dialog, "documentList"));
    ASSERT_TRUE(list.Window());
    EXPECT_EQ(list.Window()->parent(), &dialog);
    EXPECT_EQ(list.Window()->objectName(), "documentList");

    EXPECT_EQ(list.InsertColumn(0, "Sheet", 0, 120, 0), 0);
    EXPECT_EQ(list.InsertColumn(1, "Discipline", 0, 80, 1), 1);
    const std::int32_t first =
        list.InsertItemAfter("A-101", list.GetRootItem(), controls::branchlist::place::Last);
    const std::int32_t second = list.InsertItemAfter("A-102", list.GetRootItem(), first);
    list.SetItemText(second, 1, "Électrique");
    EXPECT_EQ(list.GetItemText(second, 1), "Électrique");
    EXPECT_EQ(list.GetItemText(first, 0), "A-101");
    EXPECT_TRUE(list.SetItemData(second, 7));
    EXPECT_EQ(list.GetItemData(second), 7);
    EXPECT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.GetNextVisibleItem(first, true), second);
    list.SetAllowDelete(false);
    EXPECT_FALSE(list.GetAllowDelete());
    list.SetHeight(24);
    EXPECT_EQ(list.GetHeight(), 24);
    EXPECT_EQ(list.GetETCOMBO(), std::int32_t(controls::branchlist::EditMode::Combo));
    EXPECT_EQ(list.GetReadyState(), controls::branchlist::ReadyStateComplete);
}

TEST(CBranchList, AMemberWithoutAWindowRaisesTheDispatchError)
{
    CBranchList list;
    EXPECT_THROW((void)list.GetCount(), DispatchError);
    // The window goes with its dialog, and the wrapper knows.
    auto dialog = std::make_unique<QWidget>();
    ASSERT_TRUE(list.Create(dialog.get(), "list"));
    dialog.reset();
    EXPECT_THROW(list.SetItemText(1, 0, "x"), DispatchError);
}

} // namespace
} // namespace netpublish::ui
