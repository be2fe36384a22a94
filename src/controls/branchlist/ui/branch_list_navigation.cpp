// Finding items: by relation, by row, among the visible or selected ones and under a point.
#include "controls/branchlist/ui/branch_list_ctrl.h"

#include "controls/branchlist/ui/tree_list_view.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QStandardItemModel>

#include <algorithm>

namespace controls::branchlist {

int CBranchListCtrl::GetChildItem(int hTreeItem) const
{
    const QStandardItem* item = ParentFor(hTreeItem);
    return item && item->rowCount() > 0 ? items_.Of(item->child(0)) : 0;
}

int CBranchListCtrl::GetParentItem(int hTreeItem) const
{
    const QStandardItem* item = CellOf(hTreeItem, 0);
    return item ? (item->parent() ? items_.Of(item->parent()) : rootHandle_) : 0;
}

int CBranchListCtrl::GetNextSiblingItem(int hTreeItem) const
{
    const QStandardItem* item = CellOf(hTreeItem, 0);
    if (!item)
        return 0;
    const QStandardItem* parent = RowHolder(item);
    return item->row() + 1 < parent->rowCount() ? items_.Of(parent->child(item->row() + 1)) : 0;
}

int CBranchListCtrl::GetPrevSiblingItem(int hTreeItem) const
{
    const QStandardItem* item = CellOf(hTreeItem, 0);
    if (!item || item->row() == 0)
        return 0;
    const QStandardItem* parent = RowHolder(item);
    return items_.Of(parent->child(item->row() - 1));
}

int CBranchListCtrl::GetFirstVisibleItem() const
{
    return HandleAt(tree_->indexAt({1, 1}));
}

int CBranchListCtrl::GetNextVisibleItem(int hTreeItem, bool) const
{
    const std::vector<Handle> rows = Rows(true);
    const auto at = std::ranges::find(rows, hTreeItem);
    return at == rows.end() || std::next(at) == rows.end() ? 0 : *std::next(at);
}

int CBranchListCtrl::GetPrevVisibleItem(int hTreeItem, bool) const
{
    const std::vector<Handle> rows = Rows(true);
    const auto at = std::ranges::find(rows, hTreeItem);
    return at == rows.end() || at == rows.begin() ? 0 : *std::prev(at);
}

int CBranchListCtrl::GetVisibleCount() const
{
    const int row = std::max(tree_->sizeHintForRow(0), 1);
    return tree_->viewport()->height() / row;
}

int CBranchListCtrl::GetItemFromIndex(int nIndex) const
{
    const std::vector<Handle> rows = Rows(true);
    return nIndex >= 0 && nIndex < int(rows.size()) ? rows[nIndex] : 0;
}

int CBranchListCtrl::GetItemIndex(int hTreeItem) const
{
    return RowOf(hTreeItem);
}

int CBranchListCtrl::GetItemIndent(int hTreeItem) const
{
    const QStandardItem* item = CellOf(hTreeItem, 0);
    if (!item)
        return -1;
    int level = 0;
    for (const QStandardItem* parent = item->parent(); parent; parent = parent->parent())
        ++level;
    return level;
}

int CBranchListCtrl::GetNextItem(int hTreeItem, int nCode) const
{
    switch (nCode) {
    case next::Root: return GetChildItem(rootHandle_);
    case next::NextSibling: return GetNextSiblingItem(hTreeItem);
    case next::PreviousSibling: return GetPrevSiblingItem(hTreeItem);
    case next::Parent: return GetParentItem(hTreeItem);
    case next::Child: return GetChildItem(hTreeItem);
    case next::FirstVisible: return GetFirstVisibleItem();
    case next::NextVisible: return GetNextVisibleItem(hTreeItem, true);
    case next::PreviousVisible: return GetPrevVisibleItem(hTreeItem, true);
    case next::DropHilite: return dropTarget_;
    case next::Caret: return GetSelectedItem();
    case next::LastVisible: {
        const std::vector<Handle> rows = Rows(true);
        return rows.empty() ? 0 : rows.back();
    }
    case next::FirstSelected:
    case next::NextSelected: {
        const std::vector<Handle> rows = Rows(false);
        auto from = rows.begin();
        if (nCode == next::NextSelected) {
            from = std::ranges::find(rows, hTreeItem);
            if (from == rows.end())
                return 0;
            ++from;
        }
        const auto found = std::find_if(from, rows.end(), [&](Handle each) {
            return tree_->selectionModel()->isSelected(IndexOf(each));
        });
        return found == rows.end() ? 0 : *found;
    }
    default: return 0;
    }
}

int CBranchListCtrl::HitTest(int x, int y, int& nFlags) const
{
    // The point is in the control's pixels, as the events give them; the rows lie below the
    // header.
    const QPoint point = tree_->viewport()->mapFrom(this, QPoint(x, y));
    x = point.x(), y = point.y();
    const QRect area = tree_->viewport()->rect();
    nFlags = 0;
    if (y < area.top())
        nFlags |= hit::Above;
    if (y > area.bottom())
        nFlags |= hit::Below;
    if (x < area.left())
        nFlags |= hit::ToLeft;
    if (x > area.right())
        nFlags |= hit::ToRight;
    if (nFlags)
        return 0;
    const QModelIndex index = tree_->indexAt(point);
    if (!index.isValid()) {
        nFlags = hit::Nowhere;
        return 0;
    }
    const QRect cell = tree_->visualRect(index.siblingAtColumn(0));
    nFlags = x < cell.left()                          ? hit::OnIndent
             : index.column() > 0 || x > cell.right() ? hit::OnRight
                                                      : hit::OnLabel;
    return HandleAt(index);
}

int CBranchListCtrl::GetHeaderControlHandle() const
{
    // The header is this control's own; a host gets it as a widget through Header().
    return tree_->header()->isVisible() ? int(tree_->header()->winId() & 0x7FFFFFFF) : 0;
}

bool CBranchListCtrl::GetScrollInfo(int nBar, int& nMin, int& nMax, int& nPage, int& nPos,
                                    int& nTrackPos) const
{
    constexpr int Horizontal = 0, Vertical = 1;
    if (nBar != Horizontal && nBar != Vertical)
        return false;
    const QScrollBar* bar =
        nBar == Vertical ? tree_->verticalScrollBar() : tree_->horizontalScrollBar();
    nMin = bar->minimum();
    nMax = bar->maximum() + bar->pageStep() - 1;
    nPage = bar->pageStep();
    nPos = bar->value();
    nTrackPos = bar->sliderPosition();
    return true;
}

} // namespace controls::branchlist
