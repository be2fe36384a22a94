// Item states, the selection, the drop target and redrawing.
#include "controls/branchlist/ui/branch_list_ctrl.h"

#include "controls/branchlist/ui/tree_list_view.h"

#include <QStandardItemModel>

namespace controls::branchlist {

int CBranchListCtrl::GetItemState(int hTreeItem, int nStateMask) const
{
    const QModelIndex index = IndexOf(hTreeItem);
    if (!index.isValid())
        return 0;
    std::int32_t bits = 0;
    if (tree_->selectionModel()->isSelected(index))
        bits |= state::Selected;
    if (hTreeItem == dropTarget_)
        bits |= state::DropHilited;
    if (model_->itemFromIndex(index)->font().bold())
        bits |= state::Bold;
    if (tree_->isExpanded(index))
        bits |= state::Expanded;
    return bits & nStateMask;
}

bool CBranchListCtrl::SetItemState(int hTreeItem, int nState, int nStateMask)
{
    const QModelIndex index = IndexOf(hTreeItem);
    if (!index.isValid())
        return false;
    QStandardItem* item = model_->itemFromIndex(index);
    if (nStateMask & state::Selected)
        tree_->selectionModel()->select(index,
                                        (nState & state::Selected ? QItemSelectionModel::Select
                                                                  : QItemSelectionModel::Deselect) |
                                            QItemSelectionModel::Rows);
    if (nStateMask & state::DropHilited)
        SelectDropTarget(nState & state::DropHilited ? hTreeItem : 0);
    if (nStateMask & state::Bold) {
        QFont font = item->font();
        font.setBold(nState & state::Bold);
        item->setFont(font);
    }
    if (nStateMask & state::Expanded)
        tree_->setExpanded(index, nState & state::Expanded);
    return true;
}

int CBranchListCtrl::GetSelectedItem() const
{
    return HandleAt(tree_->currentIndex());
}

bool CBranchListCtrl::SelectItem(int hTreeItem)
{
    if (hTreeItem == 0) {
        tree_->clearSelection();
        return true;
    }
    const QModelIndex index = IndexOf(hTreeItem);
    if (!index.isValid())
        return false;
    EnsureVisible(hTreeItem);
    tree_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                        QItemSelectionModel::Rows);
    return true;
}

bool CBranchListCtrl::SelectFirstVisible(int hTreeItem)
{
    return SelectItem(hTreeItem) && EnsureFirstVisible(hTreeItem);
}

bool CBranchListCtrl::SelectDropTarget(int hTreeItem)
{
    if (hTreeItem != 0 && !IndexOf(hTreeItem).isValid())
        return false;
    dropTarget_ = hTreeItem;
    tree_->viewport()->update();
    return true;
}

int CBranchListCtrl::GetDropHilightItem() const
{
    return dropTarget_;
}

bool CBranchListCtrl::RedrawTreeItems(int hTreeItemFirst, int hTreeItemLast)
{
    const int first = RowOf(hTreeItemFirst);
    const int last = RowOf(hTreeItemLast);
    if (first < 0 || last < 0)
        return false;
    tree_->viewport()->update();
    return true;
}

void CBranchListCtrl::SetRedraw(bool bRedraw)
{
    if (!bRedraw) {
        ++redrawSuspended_;
        tree_->setUpdatesEnabled(false);
    } else if (redrawSuspended_ > 0 && --redrawSuspended_ == 0) {
        tree_->setUpdatesEnabled(true);
    }
}

} // namespace controls::branchlist
