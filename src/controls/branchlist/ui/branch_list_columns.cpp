// The columns: inserting them and their widths.
#include "controls/branchlist/ui/branch_list_ctrl.h"

#include "controls/branchlist/ui/tree_list_view.h"

#include <QStandardItemModel>

#include <algorithm>

namespace controls::branchlist {

int CBranchListCtrl::InsertColumn(int nCol, const QString& heading, int nFormat, int nWidth, int)
{
    if (nCol < 0)
        return -1;
    // Once there are items, the first column is theirs: a column asked for before it comes second.
    const int first = model_->rowCount() > 0 ? 1 : 0;
    const int at = std::clamp(nCol, first, std::max(first, model_->columnCount()));
    model_->insertColumn(at);
    auto* header = new QStandardItem(heading);
    constexpr int Centre = 2, Right = 1;
    header->setTextAlignment((nFormat & 3) == Centre  ? Qt::AlignCenter
                             : (nFormat & 3) == Right ? Qt::AlignRight | Qt::AlignVCenter
                                                      : Qt::AlignLeft | Qt::AlignVCenter);
    model_->setHorizontalHeaderItem(at, header);
    if (nWidth > 0)
        tree_->setColumnWidth(at, nWidth);
    return at;
}

int CBranchListCtrl::GetColumnsCount() const
{
    return model_->columnCount();
}

int CBranchListCtrl::GetColumnWidth(int nCol) const
{
    return nCol >= 0 && nCol < model_->columnCount() ? tree_->columnWidth(nCol) : 0;
}

bool CBranchListCtrl::SetColumnWidth(int nCol, int nWidth)
{
    if (nCol < 0 || nCol >= model_->columnCount())
        return false;
    tree_->setColumnWidth(nCol, nWidth & 0xFFFF);
    return true;
}

bool CBranchListCtrl::ResizeColToFit(int nCol)
{
    if (nCol < 0 || nCol >= model_->columnCount())
        return false;
    tree_->resizeColumnToContents(nCol);
    return true;
}

} // namespace controls::branchlist
