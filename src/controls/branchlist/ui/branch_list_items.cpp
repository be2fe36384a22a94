// Inserting and deleting items, and their disabled, expanded, hidden and shown states.
#include "controls/branchlist/ui/branch_list_ctrl.h"

#include "controls/branchlist/ui/tree_list_view.h"

#include <QStandardItemModel>

#include <algorithm>

namespace controls::branchlist {

int CBranchListCtrl::GetCount() const
{
    return int(items_.Count()) - 1;
}

int CBranchListCtrl::InsertItem(const QString& text)
{
    return InsertItemAfter(text, place::Root, place::Last);
}

int CBranchListCtrl::InsertItemAfter(const QString& text, int hParent, int hInsertAfter)
{
    QStandardItem* parent = ParentFor(hParent);
    if (!parent)
        return 0;
    auto* item = new QStandardItem(text);
    if (!Insert({item}, parent, hInsertAfter)) {
        delete item;
        return 0;
    }
    return items_.Adopt(item);
}

bool CBranchListCtrl::DeleteAllItems()
{
    QStandardItem* root = model_->invisibleRootItem();
    for (int row = root->rowCount(); row-- > 0;)
        Forget(root->child(row));
    root->removeRows(0, root->rowCount());
    editors_->Forget();
    return true;
}

bool CBranchListCtrl::DeleteChildrenItems(int hTreeItem)
{
    QStandardItem* item = ParentFor(hTreeItem);
    if (!item)
        return false;
    while (item->rowCount() > 0)
        DeleteItem(items_.Of(item->child(item->rowCount() - 1)), true);
    return true;
}

bool CBranchListCtrl::DeleteItem(int hTreeItem, bool bSendNotify)
{
    QStandardItem* item = ItemOf(hTreeItem);
    if (!item || hTreeItem == rootHandle_ || hTreeItem == place::Root)
        return false;
    if (bSendNotify)
        emit ItemDeleteEvent(RecordOf(hTreeItem, ~0));
    editors_->Forget();
    QStandardItem* parent = RowHolder(item);
    Forget(item);
    parent->removeRow(item->row());
    return true;
}

bool CBranchListCtrl::DisableItem(int hTreeItem, bool bDisable)
{
    QStandardItem* item = CellOf(hTreeItem, 0);
    if (!item)
        return false;
    item->setData(bDisable, ItemDisabledRole);
    tree_->viewport()->update();
    return true;
}

bool CBranchListCtrl::IsItemDisabled(int hTreeItem) const
{
    const QStandardItem* item = CellOf(hTreeItem, 0);
    return item && item->data(ItemDisabledRole).toBool();
}

void CBranchListCtrl::SetColumnDisable(int hTreeItem, int nCol, bool bDisable)
{
    if (QStandardItem* cell = CellOf(hTreeItem, nCol))
        cell->setData(bDisable, CellDisabledRole);
}

bool CBranchListCtrl::EnsureFirstVisible(int hTreeItem)
{
    if (!EnsureVisible(hTreeItem))
        return false;
    tree_->scrollTo(IndexOf(hTreeItem), QAbstractItemView::PositionAtTop);
    return true;
}

bool CBranchListCtrl::EnsureVisible(int hTreeItem)
{
    const QModelIndex index = IndexOf(hTreeItem);
    if (!index.isValid())
        return false;
    for (QModelIndex parent = index.parent(); parent.isValid(); parent = parent.parent())
        tree_->expand(parent);
    tree_->scrollTo(index);
    return true;
}

bool CBranchListCtrl::ItemHasChildren(int hTreeItem) const
{
    const QStandardItem* item = ParentFor(hTreeItem);
    return item && item->rowCount() > 0;
}

bool CBranchListCtrl::Expand(int hTreeItem, int nCode)
{
    const QModelIndex index = IndexOf(hTreeItem);
    if (!index.isValid())
        return false;
    const bool open =
        nCode == expand::Expand || (nCode == expand::Toggle && !tree_->isExpanded(index));
    if (nCode != expand::Expand && nCode != expand::Collapse && nCode != expand::Toggle)
        return false;
    tree_->setExpanded(index, open);
    return true;
}

int CBranchListCtrl::GetItemData(int hTreeItem) const
{
    const QStandardItem* item = CellOf(hTreeItem, 0);
    return item ? item->data(ItemDataRole).toInt() : 0;
}

bool CBranchListCtrl::SetItemData(int hTreeItem, int dwData)
{
    QStandardItem* item = CellOf(hTreeItem, 0);
    if (!item)
        return false;
    item->setData(dwData, ItemDataRole);
    return true;
}

// --- Hidden items ---

bool CBranchListCtrl::HideItem(int hTreeItem, bool bHide)
{
    const QModelIndex index = IndexOf(hTreeItem);
    if (!index.isValid())
        return false;
    tree_->setRowHidden(index.row(), index.parent(), bHide);
    model_->itemFromIndex(index)->setData(bHide, HiddenRole);
    return true;
}

bool CBranchListCtrl::IsItemHidden(int hTreeItem) const
{
    const QModelIndex index = IndexOf(hTreeItem);
    return index.isValid() && tree_->isRowHidden(index.row(), index.parent());
}

int CBranchListCtrl::GetFirstHiddenItem() const
{
    for (const Handle handle : ItemsInOrder())
        if (IsItemHidden(handle))
            return handle;
    return 0;
}

int CBranchListCtrl::GetNextHiddenItem(int hTreeItem) const
{
    const std::vector<Handle> order = ItemsInOrder();
    auto at = std::ranges::find(order, hTreeItem);
    if (at == order.end())
        return 0;
    const auto found =
        std::find_if(std::next(at), order.end(), [&](Handle each) { return IsItemHidden(each); });
    return found == order.end() ? 0 : *found;
}

int CBranchListCtrl::GetPrevHiddenItem(int hTreeItem) const
{
    const std::vector<Handle> order = ItemsInOrder();
    auto at = std::ranges::find(order, hTreeItem);
    if (at == order.end())
        return 0;
    for (auto each = at; each != order.begin();)
        if (IsItemHidden(*--each))
            return *each;
    return 0;
}

} // namespace controls::branchlist
