// What a cell holds: its texts, image, font and colour, and the editor it opens with; and the
// image lists and fonts that cells are given by handle.
#include "controls/branchlist/ui/branch_list_ctrl.h"

#include "controls/branchlist/ui/tree_list_view.h"

#include <QStandardItemModel>

#include <algorithm>

namespace controls::branchlist {
namespace {

using platform::Variant;

bool IsStringList(const Variant& value)
{
    const Variant::Array* array = value.GetIf<Variant::Array>();
    return array && std::ranges::all_of(*array, [](const Variant& each) {
               return each.GetIf<std::string>() != nullptr;
           });
}

QStringList TextsOf(const Variant& value)
{
    QStringList texts;
    if (IsStringList(value))
        for (const Variant& each : *value.GetIf<Variant::Array>())
            texts << QString::fromStdString(*each.GetIf<std::string>());
    return texts;
}

QList<int> IndexesOf(const Variant& value)
{
    QList<int> indexes;
    if (const Variant::Array* array = value.GetIf<Variant::Array>()) {
        for (const Variant& each : *array) {
            const std::int32_t* index = each.GetIf<std::int32_t>();
            if (!index)
                return {};
            indexes << *index;
        }
    }
    return indexes;
}

/// A colour as the interface passes it: 0x00BBGGRR.
QColor ColourOf(std::int32_t value)
{
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

} // namespace

CBranchListCtrl::Handle CBranchListCtrl::RegisterImageList(const QList<QIcon>& images)
{
    return resources_.Register(images);
}

CBranchListCtrl::Handle CBranchListCtrl::RegisterFont(const QFont& font)
{
    return resources_.Register(font);
}

bool CBranchListCtrl::SetSubItem(int hTreeItem, int nColumn, int uFlags, const QString& text)
{
    QStandardItem* cell = CellOf(hTreeItem, nColumn);
    if (!cell)
        return false;
    if (uFlags & subitem::Text)
        cell->setText(text);
    if (uFlags & subitem::Image)
        cell->setData(0, ImageRole);
    if (uFlags & subitem::Font)
        cell->setData({}, FontHandleRole), cell->setData({}, Qt::FontRole);
    if (uFlags & subitem::Colour)
        SetItemColor(hTreeItem, nColumn, 0);
    Changed();
    return true;
}

QString CBranchListCtrl::GetItemText(int hTreeItem, int nCol) const
{
    const QStandardItem* cell = CellOf(hTreeItem, nCol);
    return cell ? cell->text() : QString();
}

void CBranchListCtrl::SetItemText(int hTreeItem, int nCol, const QString& text)
{
    if (QStandardItem* cell = CellOf(hTreeItem, nCol)) {
        cell->setText(text);
        Changed();
        update();
    }
}

void CBranchListCtrl::SetItemTextEx(int hTreeItem, const platform::Variant& texts, int nCol)
{
    QStandardItem* cell = CellOf(hTreeItem, nCol);
    if (!cell || !IsStringList(texts))
        return;
    const QStringList list = TextsOf(texts);
    cell->setData(list, TextListRole);
    cell->setText(list.value(0));
}

platform::Variant CBranchListCtrl::GetItemTextEx(int hTreeItem, int nCol) const
{
    Variant::Array texts;
    if (const QStandardItem* cell = CellOf(hTreeItem, nCol)) {
        const QVariant list = cell->data(TextListRole);
        for (const QString& text : list.isValid() ? list.toStringList() : QStringList{cell->text()})
            texts.emplace_back(text.toStdString());
    }
    return texts;
}

platform::Variant CBranchListCtrl::GetItemImageEx(int hTreeItem, int nCol) const
{
    Variant::Array indexes;
    if (const QStandardItem* cell = CellOf(hTreeItem, nCol))
        for (const int index : cell->data(ChoiceImagesRole).value<QList<int>>())
            indexes.emplace_back(std::int32_t{index});
    return indexes;
}

int CBranchListCtrl::GetItemColor(int hTreeItem, int nColumn) const
{
    const QStandardItem* cell = CellOf(hTreeItem, nColumn);
    return cell ? cell->data(ColourRole).toInt() : 0;
}

void CBranchListCtrl::SetItemColor(int hTreeItem, int nColumn, int nNewValue)
{
    QStandardItem* cell = CellOf(hTreeItem, nColumn);
    if (!cell)
        return;
    cell->setData(nNewValue, ColourRole);
    cell->setForeground(ColourOf(nNewValue));
    Changed();
    update();
}

int CBranchListCtrl::GetItemFont(int hTreeItem, int nCol) const
{
    const QStandardItem* cell = CellOf(hTreeItem, nCol);
    return cell ? cell->data(FontHandleRole).toInt() : 0;
}

bool CBranchListCtrl::SetItemFont(int hTreeItem, int hFont, int nCol)
{
    QStandardItem* cell = CellOf(hTreeItem, nCol);
    const QFont* font = resources_.Font(hFont);
    if (!cell || !font)
        return false;
    cell->setData(hFont, FontHandleRole);
    cell->setFont(*font);
    return true;
}

bool CBranchListCtrl::GetItemImage(int hTreeItem, int, int, int nCol) const
{
    const QStandardItem* cell = CellOf(hTreeItem, nCol);
    return cell && cell->data(ImageRole).isValid();
}

bool CBranchListCtrl::SetItemImage(int hTreeItem, int nImg, int nSelImg, int nCol)
{
    QStandardItem* cell = CellOf(hTreeItem, nCol);
    if (!cell)
        return false;
    cell->setData(nImg, ImageRole);
    cell->setData(nSelImg, SelectedImageRole);
    const QList<QIcon>* images = resources_.Images(normalImages_);
    if (images && nImg >= 0 && nImg < images->size())
        cell->setIcon(images->at(nImg));
    return true;
}

int CBranchListCtrl::SetImageList(int hImgList, int nImageList)
{
    constexpr int Normal = 0, State = 2;
    if ((nImageList != Normal && nImageList != State) || !resources_.Images(hImgList))
        return 0;
    Handle& kept = nImageList == Normal ? normalImages_ : stateImages_;
    const Handle replaced = std::exchange(kept, hImgList);
    if (nImageList == Normal)
        for (const auto& [handle, item] : items_.All())
            if (handle != rootHandle_)
                SetItemImage(handle, item->data(ImageRole).toInt(),
                             item->data(SelectedImageRole).toInt(), 0);
    return replaced;
}

int CBranchListCtrl::GetImageList(int nImage) const
{
    return nImage == 0 ? normalImages_ : 0;
}

int CBranchListCtrl::CreateDragImage(int hTreeItem, bool)
{
    const QModelIndex index = IndexOf(hTreeItem);
    if (!index.isValid())
        return 0;
    return RegisterImageList({QIcon(tree_->viewport()->grab(tree_->visualRect(index)))});
}

void CBranchListCtrl::SetPlainEditMode(int hTreeItem, int nCol)
{
    SetEditMode(hTreeItem, int(EditMode::Edit), {}, nCol);
}

void CBranchListCtrl::SetNoEditMode(int hTreeItem, int nCol)
{
    SetEditMode(hTreeItem, int(EditMode::NoEdit), {}, nCol);
}

void CBranchListCtrl::SetEditMode(int hTreeItem, int uMode, const platform::Variant& choices,
                                  int nCol)
{
    if (QStandardItem* cell = CellOf(hTreeItem, nCol)) {
        cell->setData(uMode, EditModeRole);
        cell->setData(TextsOf(choices), ChoicesRole);
    }
}

void CBranchListCtrl::SetComboImageList(int hTreeItem, int uMode, const platform::Variant& indexes,
                                        int nCol)
{
    if (QStandardItem* cell = CellOf(hTreeItem, nCol)) {
        cell->setData(uMode, EditModeRole);
        cell->setData(QVariant::fromValue(IndexesOf(indexes)), ChoiceImagesRole);
    }
}

int CBranchListCtrl::EditThisItem(int hTreeItem, int nCol)
{
    const QModelIndex index = IndexOf(hTreeItem);
    if (!index.isValid() || nCol < 0 || nCol >= std::max(model_->columnCount(), 1))
        return 0;
    CellOf(hTreeItem, nCol);
    tree_->QAbstractItemView::edit(index.siblingAtColumn(nCol));
    return editors_->Open() ? 1 : 0;
}

} // namespace controls::branchlist
