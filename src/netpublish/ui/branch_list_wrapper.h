// The tree-list control as the batch publishing dialog calls it: one member for each property
// and method of the control, with the control's argument and result types.
#pragma once

#include "controls/branchlist/branch_list_members.h"
#include "controls/branchlist/ui/branch_list_ctrl.h"
#include "netpublish/ui/hosted_control_wrapper.h"
#include "platform/variant.h"

#include <cstdint>
#include <string>

namespace netpublish::ui {

class CBranchList : public HostedControlWrapper<controls::branchlist::CBranchListCtrl> {
public:
    using HostedControlWrapper::Create;
    /// Creates the control by its class identifier.
    bool Create(QWidget* parent, std::string_view objectName)
    {
        return Create(controls::branchlist::ClassId, parent, objectName);
    }

    // Properties 1 to 22.
    bool GetMultiSelect() const { return Ctrl().MultiSelect(); }
    void SetMultiSelect(bool value) { Ctrl().SetMultiSelect(value); }
    bool GetEditLabel() const { return Ctrl().EditLabel(); }
    void SetEditLabel(bool value) { Ctrl().SetEditLabel(value); }
    bool GetLnAtRoot() const { return Ctrl().LnAtRoot(); }
    void SetLnAtRoot(bool value) { Ctrl().SetLnAtRoot(value); }
    bool GetHasBtn() const { return Ctrl().HasBtn(); }
    void SetHasBtn(bool value) { Ctrl().SetHasBtn(value); }
    bool GetHasLines() const { return Ctrl().HasLines(); }
    void SetHasLines(bool value) { Ctrl().SetHasLines(value); }
    bool GetShowSelect() const { return Ctrl().ShowSelect(); }
    void SetShowSelect(bool value) { Ctrl().SetShowSelect(value); }
    bool GetRowSelect() const { return Ctrl().RowSelect(); }
    void SetRowSelect(bool value) { Ctrl().SetRowSelect(value); }
    bool GetMultiSelTopOnly() const { return Ctrl().MultiSelTopOnly(); }
    void SetMultiSelTopOnly(bool value) { Ctrl().SetMultiSelTopOnly(value); }
    bool GetFirstColumnHot() const { return Ctrl().FirstColumnHot(); }
    void SetFirstColumnHot(bool value) { Ctrl().SetFirstColumnHot(value); }
    bool GetAllowDelete() const { return Ctrl().AllowDelete(); }
    void SetAllowDelete(bool value) { Ctrl().SetAllowDelete(value); }
    std::int32_t GetHeight() const { return Ctrl().Height(); }
    void SetHeight(std::int32_t value) { Ctrl().SetHeight(value); }
    std::int32_t GetSelectionMark() const { return Ctrl().SelectionMark(); }
    void SetSelectionMark(std::int32_t value) { Ctrl().SetSelectionMark(value); }
    std::int32_t GetETCOMBO() const { return Ctrl().ETCOMBO(); }
    std::int32_t GetETEDIT() const { return Ctrl().ETEDIT(); }
    std::int32_t GetETCALENDAR() const { return Ctrl().ETCALENDAR(); }
    std::int32_t GetETNOEDIT() const { return Ctrl().ETNOEDIT(); }
    std::int32_t GetETSPIN() const { return Ctrl().ETSPIN(); }
    std::int32_t GetETMLEDIT() const { return Ctrl().ETMLEDIT(); }
    std::int32_t GetSIIMAGE() const { return Ctrl().SIIMAGE(); }
    std::int32_t GetSIFONT() const { return Ctrl().SIFONT(); }
    std::int32_t GetSICOLOR() const { return Ctrl().SICOLOR(); }
    std::int32_t GetSITEXT() const { return Ctrl().SITEXT(); }
    std::int32_t GetReadyState() const { return Ctrl().ReadyState(); }

    // Methods 23 to 98.
    std::int32_t InsertColumn(std::int32_t nCol, const std::string& heading, std::int32_t nFormat,
                              std::int32_t nWidth, std::int32_t nSubItem)
    {
        return Ctrl().InsertColumn(nCol, QString::fromStdString(heading), nFormat, nWidth,
                                   nSubItem);
    }
    std::int32_t GetColumnsCount() const { return Ctrl().GetColumnsCount(); }
    std::int32_t GetCount() const { return Ctrl().GetCount(); }
    std::int32_t GetExStyle() const { return Ctrl().GetExStyle(); }
    bool DeleteAllItems() { return Ctrl().DeleteAllItems(); }
    bool DeleteChildrenItems(std::int32_t hTreeItem)
    {
        return Ctrl().DeleteChildrenItems(hTreeItem);
    }
    bool DeleteItem(std::int32_t hTreeItem, bool bSendNotify)
    {
        return Ctrl().DeleteItem(hTreeItem, bSendNotify);
    }
    bool DisableItem(std::int32_t hTreeItem, bool bDisable)
    {
        return Ctrl().DisableItem(hTreeItem, bDisable);
    }
    bool EnsureFirstVisible(std::int32_t hTreeItem) { return Ctrl().EnsureFirstVisible(hTreeItem); }
    bool EnsureVisible(std::int32_t hTreeItem) { return Ctrl().EnsureVisible(hTreeItem); }
    std::int32_t GetChildItem(std::int32_t hTreeItem) const
    {
        return Ctrl().GetChildItem(hTreeItem);
    }
    bool SetSubItem(std::int32_t hTreeItem, std::int32_t nColumn, std::int32_t uFlags,
                    const std::string& text)
    {
        return Ctrl().SetSubItem(hTreeItem, nColumn, uFlags, QString::fromStdString(text));
    }
    std::int32_t GetFirstHiddenItem() const { return Ctrl().GetFirstHiddenItem(); }
    std::int32_t GetFirstVisibleItem() const { return Ctrl().GetFirstVisibleItem(); }
    std::int32_t GetDropHilightItem() const { return Ctrl().GetDropHilightItem(); }
    bool Expand(std::int32_t hTreeItem, std::int32_t nCode)
    {
        return Ctrl().Expand(hTreeItem, nCode);
    }
    std::int32_t GetItemFromIndex(std::int32_t nIndex) const
    {
        return Ctrl().GetItemFromIndex(nIndex);
    }
    void SetPlainEditMode(std::int32_t hTreeItem, std::int32_t nCol)
    {
        Ctrl().SetPlainEditMode(hTreeItem, nCol);
    }
    void SetNoEditMode(std::int32_t hTreeItem, std::int32_t nCol)
    {
        Ctrl().SetNoEditMode(hTreeItem, nCol);
    }
    void SetRedraw(bool bRedraw) { Ctrl().SetRedraw(bRedraw); }
    void SetEditMode(std::int32_t hTreeItem, std::int32_t uMode, const platform::Variant& choices,
                     std::int32_t nCol)
    {
        Ctrl().SetEditMode(hTreeItem, uMode, choices, nCol);
    }
    std::int32_t InsertItem(const std::string& text)
    {
        return Ctrl().InsertItem(QString::fromStdString(text));
    }
    std::int32_t InsertItemAfter(const std::string& text, std::int32_t hParent,
                                 std::int32_t hInsertAfter)
    {
        return Ctrl().InsertItemAfter(QString::fromStdString(text), hParent, hInsertAfter);
    }
    bool SetItem(const platform::Variant& itemRecord) { return Ctrl().SetItem(itemRecord); }
    bool GetItem(platform::Variant& itemRecord) const { return Ctrl().GetItem(itemRecord); }
    std::int32_t GetItemData(std::int32_t hTreeItem) const { return Ctrl().GetItemData(hTreeItem); }
    bool SetItemData(std::int32_t hTreeItem, std::int32_t dwData)
    {
        return Ctrl().SetItemData(hTreeItem, dwData);
    }
    std::int32_t GetSelectedItem() const { return Ctrl().GetSelectedItem(); }
    bool IsItemDisabled(std::int32_t hTreeItem) const { return Ctrl().IsItemDisabled(hTreeItem); }
    bool ItemHasChildren(std::int32_t hTreeItem) const { return Ctrl().ItemHasChildren(hTreeItem); }
    bool RedrawTreeItems(std::int32_t hTreeItemFirst, std::int32_t hTreeItemLast)
    {
        return Ctrl().RedrawTreeItems(hTreeItemFirst, hTreeItemLast);
    }
    bool ResizeColToFit(std::int32_t nCol) { return Ctrl().ResizeColToFit(nCol); }
    bool SelectDropTarget(std::int32_t hTreeItem) { return Ctrl().SelectDropTarget(hTreeItem); }
    bool SelectItem(std::int32_t hTreeItem) { return Ctrl().SelectItem(hTreeItem); }
    bool SelectFirstVisible(std::int32_t hTreeItem) { return Ctrl().SelectFirstVisible(hTreeItem); }
    bool SetItemState(std::int32_t hTreeItem, std::int32_t nState, std::int32_t nStateMask)
    {
        return Ctrl().SetItemState(hTreeItem, nState, nStateMask);
    }
    std::int32_t GetItemState(std::int32_t hTreeItem, std::int32_t nStateMask) const
    {
        return Ctrl().GetItemState(hTreeItem, nStateMask);
    }
    std::int32_t SetImageList(std::int32_t hImgList, std::int32_t nImageList)
    {
        return Ctrl().SetImageList(hImgList, nImageList);
    }
    void SetComboImageList(std::int32_t hTreeItem, std::int32_t uMode,
                           const platform::Variant& indexes, std::int32_t nCol)
    {
        Ctrl().SetComboImageList(hTreeItem, uMode, indexes, nCol);
    }
    std::int32_t CreateDragImage(std::int32_t hTreeItem, bool bCreateMultipleImage)
    {
        return Ctrl().CreateDragImage(hTreeItem, bCreateMultipleImage);
    }
    bool CopyItem(std::int32_t hTreeItemToCopy, std::int32_t hParent, std::int32_t hInsertAfter,
                  bool bCopyDescendents)
    {
        return Ctrl().CopyItem(hTreeItemToCopy, hParent, hInsertAfter, bCopyDescendents);
    }
    bool GetItemImage(std::int32_t hTreeItem, std::int32_t nImg, std::int32_t nSelImg,
                      std::int32_t nCol) const
    {
        return Ctrl().GetItemImage(hTreeItem, nImg, nSelImg, nCol);
    }
    bool SetItemImage(std::int32_t hTreeItem, std::int32_t nImg, std::int32_t nSelImg,
                      std::int32_t nCol)
    {
        return Ctrl().SetItemImage(hTreeItem, nImg, nSelImg, nCol);
    }
    bool MoveItem(std::int32_t hItemToMove, std::int32_t hParent, std::int32_t hInsertAfter)
    {
        return Ctrl().MoveItem(hItemToMove, hParent, hInsertAfter);
    }
    std::int32_t GetItemFont(std::int32_t hTreeItem, std::int32_t nCol) const
    {
        return Ctrl().GetItemFont(hTreeItem, nCol);
    }
    bool SetItemFont(std::int32_t hTreeItem, std::int32_t hFont, std::int32_t nCol)
    {
        return Ctrl().SetItemFont(hTreeItem, hFont, nCol);
    }
    void SetItemTextEx(std::int32_t hTreeItem, const platform::Variant& texts, std::int32_t nCol)
    {
        Ctrl().SetItemTextEx(hTreeItem, texts, nCol);
    }
    platform::Variant GetItemTextEx(std::int32_t hTreeItem, std::int32_t nCol) const
    {
        return Ctrl().GetItemTextEx(hTreeItem, nCol);
    }
    platform::Variant GetItemImageEx(std::int32_t hTreeItem, std::int32_t nCol) const
    {
        return Ctrl().GetItemImageEx(hTreeItem, nCol);
    }
    std::int32_t GetImageList(std::int32_t nImage) const { return Ctrl().GetImageList(nImage); }
    std::int32_t GetItemIndex(std::int32_t hTreeItem) const
    {
        return Ctrl().GetItemIndex(hTreeItem);
    }
    std::int32_t GetNextHiddenItem(std::int32_t hTreeItem) const
    {
        return Ctrl().GetNextHiddenItem(hTreeItem);
    }
    std::int32_t GetNextItem(std::int32_t hTreeItem, std::int32_t nCode) const
    {
        return Ctrl().GetNextItem(hTreeItem, nCode);
    }
    std::int32_t GetNextSiblingItem(std::int32_t hTreeItem) const
    {
        return Ctrl().GetNextSiblingItem(hTreeItem);
    }
    std::int32_t GetNextVisibleItem(std::int32_t hTreeItem, bool bCurrentlyViewable) const
    {
        return Ctrl().GetNextVisibleItem(hTreeItem, bCurrentlyViewable);
    }
    std::int32_t GetParentItem(std::int32_t hTreeItem) const
    {
        return Ctrl().GetParentItem(hTreeItem);
    }
    std::int32_t GetPrevHiddenItem(std::int32_t hTreeItem) const
    {
        return Ctrl().GetPrevHiddenItem(hTreeItem);
    }
    std::int32_t GetPrevSiblingItem(std::int32_t hTreeItem) const
    {
        return Ctrl().GetPrevSiblingItem(hTreeItem);
    }
    std::int32_t GetPrevVisibleItem(std::int32_t hTreeItem, bool bCurrentlyViewable) const
    {
        return Ctrl().GetPrevVisibleItem(hTreeItem, bCurrentlyViewable);
    }
    std::int32_t GetRootItem() const { return Ctrl().GetRootItem(); }
    std::int32_t GetVisibleCount() const { return Ctrl().GetVisibleCount(); }
    bool HideItem(std::int32_t hTreeItem, bool bHide) { return Ctrl().HideItem(hTreeItem, bHide); }
    std::int32_t GetItemIndent(std::int32_t hTreeItem) const
    {
        return Ctrl().GetItemIndent(hTreeItem);
    }
    bool IsItemHidden(std::int32_t hTreeItem) const { return Ctrl().IsItemHidden(hTreeItem); }
    std::int32_t GetItemColor(std::int32_t hTreeItem, std::int32_t nColumn) const
    {
        return Ctrl().GetItemColor(hTreeItem, nColumn);
    }
    void SetItemColor(std::int32_t hTreeItem, std::int32_t nColumn, std::int32_t nNewValue)
    {
        Ctrl().SetItemColor(hTreeItem, nColumn, nNewValue);
    }
    std::string GetItemText(std::int32_t hTreeItem, std::int32_t nCol) const
    {
        return Ctrl().GetItemText(hTreeItem, nCol).toStdString();
    }
    void SetItemText(std::int32_t hTreeItem, std::int32_t nCol, const std::string& text)
    {
        Ctrl().SetItemText(hTreeItem, nCol, QString::fromStdString(text));
    }
    std::int32_t HitTest(std::int32_t x, std::int32_t y, std::int32_t& nFlags) const
    {
        return Ctrl().HitTest(x, y, nFlags);
    }
    void SetColumnDisable(std::int32_t hTreeItem, std::int32_t nCol, bool bDisable)
    {
        Ctrl().SetColumnDisable(hTreeItem, nCol, bDisable);
    }
    std::int32_t GetHeaderControlHandle() const { return Ctrl().GetHeaderControlHandle(); }
    bool GetScrollInfo(std::int32_t nBar, std::int32_t& nMin, std::int32_t& nMax,
                       std::int32_t& nPage, std::int32_t& nPos, std::int32_t& nTrackPos) const
    {
        return Ctrl().GetScrollInfo(nBar, nMin, nMax, nPage, nPos, nTrackPos);
    }
    bool SortChildren(std::int32_t hTreeItem, std::int32_t nCol, bool bAscending)
    {
        return Ctrl().SortChildren(hTreeItem, nCol, bAscending);
    }
    std::int32_t GetColumnWidth(std::int32_t nCol) const { return Ctrl().GetColumnWidth(nCol); }
    bool SetColumnWidth(std::int32_t nCol, std::int32_t nWidth)
    {
        return Ctrl().SetColumnWidth(nCol, nWidth);
    }
    std::int32_t EditThisItem(std::int32_t hTreeItem, std::int32_t nCol)
    {
        return Ctrl().EditThisItem(hTreeItem, nCol);
    }
};

} // namespace netpublish::ui
