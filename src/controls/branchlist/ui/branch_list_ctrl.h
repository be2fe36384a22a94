// The tree-list control: a tree whose rows have several columns, each cell with its texts,
// image, font, colour and editor. Hosts in the process call it as this class; others by member
// name or dispatch identifier (branch_list_members.h).
//
// Items, image lists and fonts are known by 32-bit handles that this control hands out or
// registers; any other number is refused as the tree-list refuses an invalid item: with false,
// 0 or -1.
#pragma once

#include "controls/branchlist/branch_list_members.h"
#include "controls/branchlist/ui/item_handles.h"
#include "controls/hosting/ui/control_window.h"
#include "platform/export.h"
#include "platform/variant.h"

#include <QIcon>
#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <vector>

class QStandardItem;
class QStandardItemModel;
class QModelIndex;

namespace controls::branchlist {

class TreeListView;
class CellEditors;

inline constexpr int ReadyStateComplete = 4;

class SHOPFLOOR_API CBranchListCtrl final : public ControlWindow {
    Q_OBJECT
    Q_PROPERTY(bool MultiSelect READ MultiSelect WRITE SetMultiSelect)
    Q_PROPERTY(int Height READ Height WRITE SetHeight)
    Q_PROPERTY(bool EditLabel READ EditLabel WRITE SetEditLabel)
    Q_PROPERTY(bool LnAtRoot READ LnAtRoot WRITE SetLnAtRoot)
    Q_PROPERTY(bool HasBtn READ HasBtn WRITE SetHasBtn)
    Q_PROPERTY(bool HasLines READ HasLines WRITE SetHasLines)
    Q_PROPERTY(bool ShowSelect READ ShowSelect WRITE SetShowSelect)
    Q_PROPERTY(bool RowSelect READ RowSelect WRITE SetRowSelect)
    Q_PROPERTY(int ETCOMBO READ ETCOMBO CONSTANT)
    Q_PROPERTY(int ETEDIT READ ETEDIT CONSTANT)
    Q_PROPERTY(int ETCALENDAR READ ETCALENDAR CONSTANT)
    Q_PROPERTY(int ETNOEDIT READ ETNOEDIT CONSTANT)
    Q_PROPERTY(int ETSPIN READ ETSPIN CONSTANT)
    Q_PROPERTY(int ETMLEDIT READ ETMLEDIT CONSTANT)
    Q_PROPERTY(int SIIMAGE READ SIIMAGE CONSTANT)
    Q_PROPERTY(int SIFONT READ SIFONT CONSTANT)
    Q_PROPERTY(int SICOLOR READ SICOLOR CONSTANT)
    Q_PROPERTY(int SITEXT READ SITEXT CONSTANT)
    Q_PROPERTY(bool MultiSelTopOnly READ MultiSelTopOnly WRITE SetMultiSelTopOnly)
    Q_PROPERTY(bool FirstColumnHot READ FirstColumnHot WRITE SetFirstColumnHot)
    Q_PROPERTY(bool AllowDelete READ AllowDelete WRITE SetAllowDelete)
    Q_PROPERTY(int SelectionMark READ SelectionMark WRITE SetSelectionMark)
    Q_PROPERTY(int ReadyState READ ReadyState CONSTANT)

public:
    using Handle = std::int32_t;

    explicit CBranchListCtrl(QWidget* parent = nullptr);
    ~CBranchListCtrl() override;

    // Properties.
    bool MultiSelect() const { return multiSelect_; }
    void SetMultiSelect(bool on);
    int Height() const;
    void SetHeight(int height);
    bool EditLabel() const { return editLabel_; }
    void SetEditLabel(bool on);
    bool LnAtRoot() const { return linesAtRoot_; }
    void SetLnAtRoot(bool on);
    bool HasBtn() const { return buttons_; }
    void SetHasBtn(bool on);
    bool HasLines() const { return lines_; }
    void SetHasLines(bool on);
    bool ShowSelect() const { return showSelect_; }
    void SetShowSelect(bool on);
    bool RowSelect() const { return rowSelect_; }
    void SetRowSelect(bool on);
    static int ETCOMBO() { return int(EditMode::Combo); }
    static int ETEDIT() { return int(EditMode::Edit); }
    static int ETCALENDAR() { return int(EditMode::Calendar); }
    static int ETNOEDIT() { return int(EditMode::NoEdit); }
    static int ETSPIN() { return int(EditMode::Spin); }
    static int ETMLEDIT() { return int(EditMode::MultiLineEdit); }
    static int SIIMAGE() { return subitem::Image; }
    static int SIFONT() { return subitem::Font; }
    static int SICOLOR() { return subitem::Colour; }
    static int SITEXT() { return subitem::Text; }
    bool MultiSelTopOnly() const { return multiSelTopOnly_; }
    void SetMultiSelTopOnly(bool on) { multiSelTopOnly_ = on; }
    bool FirstColumnHot() const { return firstColumnHot_; }
    void SetFirstColumnHot(bool on);
    bool AllowDelete() const { return allowDelete_; }
    void SetAllowDelete(bool on);
    int SelectionMark() const;
    void SetSelectionMark(int row);
    /// The stock loading state: the control loads nothing, so it is complete once created.
    static int ReadyState() { return ReadyStateComplete; }

    /// The properties that a container stores with the control, by name, and their restoring.
    std::vector<std::pair<std::string, bool>> PersistentProperties() const;
    void RestoreProperties(const std::vector<std::pair<std::string, bool>>& stored);

    /// Hands out the handles that SetImageList and SetItemFont accept.
    Handle RegisterImageList(const QList<QIcon>& images);
    Handle RegisterFont(const QFont& font);
    /// The header and the tree, for a host that lays them out or drives them with input.
    QWidget* Header() const;
    QWidget* Tree() const;
    /// The open in-place editor, or null.
    QWidget* OpenEditor() const;

    // Methods 23 to 98.
    Q_INVOKABLE int InsertColumn(int nCol, const QString& heading, int nFormat, int nWidth,
                                 int nSubItem);
    Q_INVOKABLE int GetColumnsCount() const;
    Q_INVOKABLE int GetCount() const;
    Q_INVOKABLE int GetExStyle() const;
    Q_INVOKABLE bool DeleteAllItems();
    Q_INVOKABLE bool DeleteChildrenItems(int hTreeItem);
    Q_INVOKABLE bool DeleteItem(int hTreeItem, bool bSendNotify);
    Q_INVOKABLE bool DisableItem(int hTreeItem, bool bDisable);
    Q_INVOKABLE bool EnsureFirstVisible(int hTreeItem);
    Q_INVOKABLE bool EnsureVisible(int hTreeItem);
    Q_INVOKABLE int GetChildItem(int hTreeItem) const;
    Q_INVOKABLE bool SetSubItem(int hTreeItem, int nColumn, int uFlags, const QString& text);
    Q_INVOKABLE int GetFirstHiddenItem() const;
    Q_INVOKABLE int GetFirstVisibleItem() const;
    Q_INVOKABLE int GetDropHilightItem() const;
    Q_INVOKABLE bool Expand(int hTreeItem, int nCode);
    Q_INVOKABLE int GetItemFromIndex(int nIndex) const;
    Q_INVOKABLE void SetPlainEditMode(int hTreeItem, int nCol);
    Q_INVOKABLE void SetNoEditMode(int hTreeItem, int nCol);
    Q_INVOKABLE void SetRedraw(bool bRedraw);
    Q_INVOKABLE void SetEditMode(int hTreeItem, int uMode, const platform::Variant& choices,
                                 int nCol);
    Q_INVOKABLE int InsertItem(const QString& text);
    Q_INVOKABLE int InsertItemAfter(const QString& text, int hParent, int hInsertAfter);
    Q_INVOKABLE bool SetItem(const platform::Variant& itemRecord);
    Q_INVOKABLE bool GetItem(platform::Variant& itemRecord) const;
    Q_INVOKABLE int GetItemData(int hTreeItem) const;
    Q_INVOKABLE bool SetItemData(int hTreeItem, int dwData);
    Q_INVOKABLE int GetSelectedItem() const;
    Q_INVOKABLE bool IsItemDisabled(int hTreeItem) const;
    Q_INVOKABLE bool ItemHasChildren(int hTreeItem) const;
    Q_INVOKABLE bool RedrawTreeItems(int hTreeItemFirst, int hTreeItemLast);
    Q_INVOKABLE bool ResizeColToFit(int nCol);
    Q_INVOKABLE bool SelectDropTarget(int hTreeItem);
    Q_INVOKABLE bool SelectItem(int hTreeItem);
    Q_INVOKABLE bool SelectFirstVisible(int hTreeItem);
    Q_INVOKABLE bool SetItemState(int hTreeItem, int nState, int nStateMask);
    Q_INVOKABLE int GetItemState(int hTreeItem, int nStateMask) const;
    Q_INVOKABLE int SetImageList(int hImgList, int nImageList);
    Q_INVOKABLE void SetComboImageList(int hTreeItem, int uMode, const platform::Variant& indexes,
                                       int nCol);
    Q_INVOKABLE int CreateDragImage(int hTreeItem, bool bCreateMultipleImage);
    Q_INVOKABLE bool CopyItem(int hTreeItemToCopy, int hParent, int hInsertAfter,
                              bool bCopyDescendents);
    Q_INVOKABLE bool GetItemImage(int hTreeItem, int nImg, int nSelImg, int nCol) const;
    Q_INVOKABLE bool SetItemImage(int hTreeItem, int nImg, int nSelImg, int nCol);
    Q_INVOKABLE bool MoveItem(int hItemToMove, int hParent, int hInsertAfter);
    Q_INVOKABLE int GetItemFont(int hTreeItem, int nCol) const;
    Q_INVOKABLE bool SetItemFont(int hTreeItem, int hFont, int nCol);
    Q_INVOKABLE void SetItemTextEx(int hTreeItem, const platform::Variant& texts, int nCol);
    Q_INVOKABLE platform::Variant GetItemTextEx(int hTreeItem, int nCol) const;
    Q_INVOKABLE platform::Variant GetItemImageEx(int hTreeItem, int nCol) const;
    Q_INVOKABLE int GetImageList(int nImage) const;
    Q_INVOKABLE int GetItemIndex(int hTreeItem) const;
    Q_INVOKABLE int GetNextHiddenItem(int hTreeItem) const;
    Q_INVOKABLE int GetNextItem(int hTreeItem, int nCode) const;
    Q_INVOKABLE int GetNextSiblingItem(int hTreeItem) const;
    Q_INVOKABLE int GetNextVisibleItem(int hTreeItem, bool bCurrentlyViewable) const;
    Q_INVOKABLE int GetParentItem(int hTreeItem) const;
    Q_INVOKABLE int GetPrevHiddenItem(int hTreeItem) const;
    Q_INVOKABLE int GetPrevSiblingItem(int hTreeItem) const;
    Q_INVOKABLE int GetPrevVisibleItem(int hTreeItem, bool bCurrentlyViewable) const;
    Q_INVOKABLE int GetRootItem() const { return rootHandle_; }
    Q_INVOKABLE int GetVisibleCount() const;
    Q_INVOKABLE bool HideItem(int hTreeItem, bool bHide);
    Q_INVOKABLE int GetItemIndent(int hTreeItem) const;
    Q_INVOKABLE bool IsItemHidden(int hTreeItem) const;
    Q_INVOKABLE int GetItemColor(int hTreeItem, int nColumn) const;
    Q_INVOKABLE void SetItemColor(int hTreeItem, int nColumn, int nNewValue);
    Q_INVOKABLE QString GetItemText(int hTreeItem, int nCol) const;
    Q_INVOKABLE void SetItemText(int hTreeItem, int nCol, const QString& text);
    Q_INVOKABLE int HitTest(int x, int y, int& nFlags) const;
    Q_INVOKABLE void SetColumnDisable(int hTreeItem, int nCol, bool bDisable);
    Q_INVOKABLE int GetHeaderControlHandle() const;
    Q_INVOKABLE bool GetScrollInfo(int nBar, int& nMin, int& nMax, int& nPage, int& nPos,
                                   int& nTrackPos) const;
    Q_INVOKABLE bool SortChildren(int hTreeItem, int nCol, bool bAscending);
    Q_INVOKABLE int GetColumnWidth(int nCol) const;
    Q_INVOKABLE bool SetColumnWidth(int nCol, int nWidth);
    Q_INVOKABLE int EditThisItem(int hTreeItem, int nCol);

signals:
    void ContextMenuEvent(int row, int column, int x, int y, int flags);
    void ItemExpandingEvent(const platform::Variant& item);
    void ItemExpandedEvent(const platform::Variant& item);
    void ItemDeleteEvent(const platform::Variant& item);
    void EndLabelEditEvent(int row, int column, int choice, const QString& text);
    void ComboBoxSelChanged(int row, int column, int choice, const QString& text);
    void BeginDrag(int row, int x, int y);
    void ItemActivateEvent(int hTreeItem);
    void VScrollEvent();
    void SelChanged();
    void MouseUp(int button, int shift, int x, int y);
    void ReadyStateChange();

private:
    friend class TreeListView;
    friend class CellEditors;

    QStandardItem* ItemOf(Handle handle) const;
    /// Column 0 of the item's row, or the cell of another column, made when missing.
    QStandardItem* CellOf(Handle handle, int column);
    const QStandardItem* CellOf(Handle handle, int column) const;
    Handle HandleAt(const QModelIndex& index) const;
    QModelIndex IndexOf(Handle handle) const;
    void Forget(QStandardItem* item);
    std::vector<Handle> Rows(bool visibleOnly) const;
    std::vector<Handle> ItemsInOrder() const;
    int RowOf(Handle handle) const;
    bool IsAtOrBelow(QStandardItem* item, QStandardItem* ancestor) const;
    /// Keeps in each item of the branch whether it is expanded, for after a move.
    void NoteExpanded(QStandardItem* item);
    /// Expands and hides the branch again as noted.
    void RestoreExpanded(QStandardItem* item);
    /// The same for the branches of the item's children.
    void NoteExpandedBelow(QStandardItem* item);
    void RestoreExpandedBelow(QStandardItem* item);
    bool Insert(QList<QStandardItem*> row, QStandardItem* parent, Handle after);
    QStandardItem* ParentFor(Handle handle) const;
    /// The item whose child the item is, or the model's root for a top-level item.
    QStandardItem* RowHolder(const QStandardItem* item) const;
    platform::Variant RecordOf(Handle handle, std::int32_t mask) const;
    void ApplyStyles();
    void StyleChanged();
    void EditEnded(int row, int column, int choice, const QString& text);
    void MouseReleased(QMouseEvent* event);

    QStandardItemModel* model_;
    TreeListView* tree_;
    CellEditors* editors_;
    ItemHandles items_;
    Handle rootHandle_ = 0;
    ResourceHandles resources_;
    Handle normalImages_ = 0;
    Handle stateImages_ = 0;
    Handle dropTarget_ = 0;
    int redrawSuspended_ = 0;

    bool editLabel_ = true;
    bool linesAtRoot_ = true;
    bool buttons_ = true;
    bool lines_ = true;
    bool showSelect_ = false;
    bool rowSelect_ = true;
    bool multiSelect_ = true;
    bool multiSelTopOnly_ = false;
    bool firstColumnHot_ = false;
    bool allowDelete_ = false;
};

} // namespace controls::branchlist
