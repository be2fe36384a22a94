// Copying and moving items, and sorting an item's children.
#include "controls/branchlist/ui/branch_list_ctrl.h"

#include "controls/branchlist/ui/tree_list_view.h"

#include <QSignalBlocker>
#include <QStandardItemModel>

#include <algorithm>
#include <functional>

namespace controls::branchlist {

bool CBranchListCtrl::CopyItem(int hTreeItemToCopy, int hParent, int hInsertAfter,
                               bool bCopyDescendents)
{
    QStandardItem* item = CellOf(hTreeItemToCopy, 0);
    QStandardItem* parent = ParentFor(hParent);
    if (!item || !parent || (bCopyDescendents && IsAtOrBelow(parent, item)))
        return false;
    const std::function<QList<QStandardItem*>(const QStandardItem*)> copy =
        [&](const QStandardItem* source) {
            const QStandardItem* sourceParent = RowHolder(source);
            QList<QStandardItem*> row;
            for (int column = 0; column < std::max(model_->columnCount(), 1); ++column) {
                const QStandardItem* cell = sourceParent->child(source->row(), column);
                row << (cell ? cell->clone() : new QStandardItem);
            }
            if (bCopyDescendents)
                for (int child = 0; child < source->rowCount(); ++child)
                    row.front()->appendRow(copy(source->child(child)));
            return row;
        };
    QList<QStandardItem*> row = copy(item);
    if (!Insert(row, parent, hInsertAfter)) {
        qDeleteAll(row);
        return false;
    }
    const std::function<void(QStandardItem*)> adopt = [&](QStandardItem* each) {
        items_.Adopt(each);
        for (int child = 0; child < each->rowCount(); ++child)
            adopt(each->child(child));
    };
    adopt(row.front());
    return true;
}

bool CBranchListCtrl::MoveItem(int hItemToMove, int hParent, int hInsertAfter)
{
    QStandardItem* item = CellOf(hItemToMove, 0);
    QStandardItem* parent = ParentFor(hParent);
    if (!item || !parent || IsAtOrBelow(parent, item) || hInsertAfter == hItemToMove)
        return false;
    if (hInsertAfter != place::First && hInsertAfter != place::Last &&
        hInsertAfter != place::Sort && !CellOf(hInsertAfter, 0))
        return false;
    editors_->Forget();
    const bool hidden = item->data(HiddenRole).toBool();
    NoteExpanded(item);
    QStandardItem* from = RowHolder(item);
    QList<QStandardItem*> row = from->takeRow(item->row());
    if (!Insert(row, parent, hInsertAfter)) {
        from->appendRow(row);
        return false;
    }
    if (hidden)
        HideItem(hItemToMove, true);
    RestoreExpanded(item);
    return true;
}

void CBranchListCtrl::NoteExpanded(QStandardItem* item)
{
    // A leaf is never expanded.
    if (!item->hasChildren())
        return;
    item->setData(tree_->isExpanded(item->index()), ExpandedRole);
    NoteExpandedBelow(item);
}

void CBranchListCtrl::NoteExpandedBelow(QStandardItem* item)
{
    for (int child = 0; child < item->rowCount(); ++child)
        NoteExpanded(item->child(child));
}

void CBranchListCtrl::RestoreExpanded(QStandardItem* item)
{
    if (!item->hasChildren())
        return;
    tree_->setExpanded(item->index(), item->data(ExpandedRole).toBool());
    RestoreExpandedBelow(item);
}

void CBranchListCtrl::RestoreExpandedBelow(QStandardItem* item)
{
    for (int child = 0; child < item->rowCount(); ++child) {
        RestoreExpanded(item->child(child));
        if (item->child(child)->data(HiddenRole).toBool())
            tree_->setRowHidden(child, item->index(), true);
    }
}

bool CBranchListCtrl::SortChildren(int hTreeItem, int nCol, bool bAscending)
{
    QStandardItem* item = ParentFor(hTreeItem);
    if (!item || nCol < 0 || nCol >= std::max(model_->columnCount(), 1))
        return false;
    editors_->Forget();
    // The rows are taken out and put back in order, rather than sorted in place, so that each
    // keeps knowing its place: after a sort in place every later lookup of a row would search.
    QStandardItem* const current = model_->itemFromIndex(tree_->currentIndex().siblingAtColumn(0));
    std::vector<QStandardItem*> selected;
    for (const QModelIndex& row : tree_->selectionModel()->selectedRows())
        if (IsAtOrBelow(model_->itemFromIndex(row), item))
            selected.push_back(model_->itemFromIndex(row));
    struct Row {
        QString key;
        QList<QStandardItem*> cells;
    };
    std::vector<Row> rows(std::size_t(item->rowCount()));
    NoteExpandedBelow(item);
    {
        const QSignalBlocker quiet(tree_);
        for (int row = item->rowCount(); row-- > 0;) {
            Row& taken = rows[std::size_t(row)];
            taken.cells = item->takeRow(row);
            if (nCol < taken.cells.size() && taken.cells[nCol])
                taken.key = taken.cells[nCol]->text();
        }
    }
    std::ranges::stable_sort(rows, [&](const Row& a, const Row& b) {
        return bAscending ? a.key < b.key : b.key < a.key;
    });
    const QSignalBlocker quiet(tree_);
    for (Row& row : rows)
        item->appendRow(row.cells);
    RestoreExpandedBelow(item);
    QItemSelectionModel& selection = *tree_->selectionModel();
    for (QStandardItem* each : selected)
        selection.select(each->index(), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    if (current && IsAtOrBelow(current, item))
        selection.setCurrentIndex(current->index(), QItemSelectionModel::NoUpdate);
    return true;
}

} // namespace controls::branchlist
