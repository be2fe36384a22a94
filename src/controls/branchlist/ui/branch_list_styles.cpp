// The style properties, what the tree makes of them, and the ones a container stores.
#include "controls/branchlist/ui/branch_list_ctrl.h"

#include "controls/branchlist/ui/tree_list_view.h"

#include <algorithm>

namespace controls::branchlist {

void CBranchListCtrl::ApplyStyles()
{
    tree_->setRootIsDecorated(linesAtRoot_ || buttons_);
    tree_->setItemsExpandable(buttons_);
    tree_->setSelectionMode(multiSelect_ ? QAbstractItemView::ExtendedSelection
                                         : QAbstractItemView::SingleSelection);
    tree_->setSelectionBehavior(rowSelect_ ? QAbstractItemView::SelectRows
                                           : QAbstractItemView::SelectItems);
    tree_->setEditTriggers(editLabel_ ? QAbstractItemView::DoubleClicked |
                                            QAbstractItemView::SelectedClicked |
                                            QAbstractItemView::EditKeyPressed
                                      : QAbstractItemView::NoEditTriggers);
    tree_->setMouseTracking(firstColumnHot_);
    tree_->SetShowSelectionAlways(showSelect_);
    tree_->setIndentation(lines_ || linesAtRoot_ ? 20 : 12);
}

void CBranchListCtrl::StyleChanged()
{
    Changed();
    ApplyStyles();
    update();
}

void CBranchListCtrl::SetMultiSelect(bool on)
{
    multiSelect_ = on, StyleChanged();
}
void CBranchListCtrl::SetEditLabel(bool on)
{
    editLabel_ = on, StyleChanged();
}
void CBranchListCtrl::SetLnAtRoot(bool on)
{
    linesAtRoot_ = on, StyleChanged();
}
void CBranchListCtrl::SetHasBtn(bool on)
{
    buttons_ = on, StyleChanged();
}
void CBranchListCtrl::SetHasLines(bool on)
{
    lines_ = on, StyleChanged();
}
void CBranchListCtrl::SetShowSelect(bool on)
{
    showSelect_ = on, StyleChanged();
}
void CBranchListCtrl::SetRowSelect(bool on)
{
    rowSelect_ = on, StyleChanged();
}
void CBranchListCtrl::SetFirstColumnHot(bool on)
{
    firstColumnHot_ = on, StyleChanged();
}
void CBranchListCtrl::SetAllowDelete(bool on)
{
    allowDelete_ = on, StyleChanged();
}

int CBranchListCtrl::Height() const
{
    return tree_->ItemHeight();
}

void CBranchListCtrl::SetHeight(int height)
{
    tree_->SetItemHeight(height);
    StyleChanged();
}

int CBranchListCtrl::SelectionMark() const
{
    return RowOf(HandleAt(tree_->currentIndex()));
}

void CBranchListCtrl::SetSelectionMark(int row)
{
    tree_->setCurrentIndex(IndexOf(GetItemFromIndex(row)));
    StyleChanged();
}

std::vector<std::pair<std::string, bool>> CBranchListCtrl::PersistentProperties() const
{
    return {{"EditLabel", editLabel_},    {"LnAtRoot", linesAtRoot_},  {"HasBtn", buttons_},
            {"HasLines", lines_},         {"ShowSelect", showSelect_}, {"RowSelect", rowSelect_},
            {"MultiSelect", multiSelect_}};
}

void CBranchListCtrl::RestoreProperties(const std::vector<std::pair<std::string, bool>>& stored)
{
    for (const auto& [name, value] : stored) {
        const DispatchMember* member = Members().ByName(name);
        const bool persisted = std::ranges::any_of(
            PersistentProperties(), [&](const auto& each) { return each.first == name; });
        if (member && persisted)
            setProperty(std::string(member->name).c_str(), value);
    }
    ClearModified();
}

int CBranchListCtrl::GetExStyle() const
{
    return style::Always | (rowSelect_ ? style::RowSelect : 0) |
           (multiSelect_ ? style::MultiSelect : 0);
}

} // namespace controls::branchlist
