#include "controls/branchlist/ui/branch_list_ctrl.h"

#include "controls/branchlist/ui/tree_list_view.h"

#include <QDateEdit>
#include <QHeaderView>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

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

CBranchListCtrl::CBranchListCtrl(QWidget* parent)
    : QWidget(parent),
      model_(new QStandardItemModel(this)),
      tree_(new TreeListView(*this)),
      editors_(new CellEditors(*this))
{
    setObjectName("branchList");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    layout->addWidget(tree_);
    setFocusProxy(tree_);
    tree_->setModel(model_);
    tree_->setItemDelegate(editors_);
    rootHandle_ = Adopt(model_->invisibleRootItem());
    ApplyStyles();

    connect(tree_, &QTreeView::expanded, this, [this](const QModelIndex& index) {
        const Variant record = RecordOf(HandleAt(index), ~0);
        emit ItemExpandingEvent(record);
        emit ItemExpandedEvent(RecordOf(HandleAt(index), ~0));
    });
    connect(tree_, &QTreeView::collapsed, this, [this](const QModelIndex& index) {
        emit ItemExpandingEvent(RecordOf(HandleAt(index), ~0));
        emit ItemExpandedEvent(RecordOf(HandleAt(index), ~0));
    });
    connect(tree_->verticalScrollBar(), &QScrollBar::valueChanged, this,
            [this] { emit VScrollEvent(); });
    connect(tree_, &QTreeView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.column() == 0)
            emit ItemActivateEvent(HandleAt(index));
    });
}

CBranchListCtrl::~CBranchListCtrl() = default;

// --- The handle table ---

QStandardItem* CBranchListCtrl::ItemOf(Handle handle) const
{
    if (handle == place::Root)
        return model_->invisibleRootItem();
    const auto found = items_.find(handle);
    return found == items_.end() ? nullptr : found->second;
}

CBranchListCtrl::Handle CBranchListCtrl::HandleOf(const QStandardItem* item) const
{
    const auto found = item ? handles_.find(item) : handles_.end();
    return found == handles_.end() ? 0 : found->second;
}

CBranchListCtrl::Handle CBranchListCtrl::HandleAt(const QModelIndex& index) const
{
    return index.isValid() ? HandleOf(model_->itemFromIndex(index.siblingAtColumn(0))) : 0;
}

QModelIndex CBranchListCtrl::IndexOf(Handle handle) const
{
    const QStandardItem* item = ItemOf(handle);
    return item && handle != rootHandle_ && handle != place::Root ? item->index() : QModelIndex();
}

CBranchListCtrl::Handle CBranchListCtrl::Adopt(QStandardItem* item)
{
    const Handle handle = nextHandle_++;
    items_[handle] = item;
    handles_[item] = handle;
    return handle;
}

void CBranchListCtrl::Forget(QStandardItem* item)
{
    for (int row = 0; row < item->rowCount(); ++row)
        Forget(item->child(row));
    if (const auto found = handles_.find(item); found != handles_.end()) {
        if (dropTarget_ == found->second)
            dropTarget_ = 0;
        items_.erase(found->second);
        handles_.erase(found);
    }
}

QStandardItem* CBranchListCtrl::CellOf(Handle handle, int column)
{
    QStandardItem* item = ItemOf(handle);
    if (!item || handle == rootHandle_ || column < 0 ||
        column >= std::max(model_->columnCount(), 1))
        return nullptr;
    if (column == 0)
        return item;
    QStandardItem* parent = item->parent() ? item->parent() : model_->invisibleRootItem();
    QStandardItem* cell = parent->child(item->row(), column);
    if (!cell)
        parent->setChild(item->row(), column, cell = new QStandardItem);
    return cell;
}

const QStandardItem* CBranchListCtrl::CellOf(Handle handle, int column) const
{
    return const_cast<CBranchListCtrl*>(this)->CellOf(handle, column);
}

QStandardItem* CBranchListCtrl::ParentFor(Handle handle) const
{
    if (handle == 0 || handle == rootHandle_)
        return model_->invisibleRootItem();
    return ItemOf(handle);
}

bool CBranchListCtrl::IsAtOrBelow(QStandardItem* item, QStandardItem* ancestor) const
{
    for (; item; item = item->parent())
        if (item == ancestor)
            return true;
    return false;
}

/// Puts a row under `parent` after the child `after`, or first, last or in order.
bool CBranchListCtrl::Insert(QList<QStandardItem*> row, QStandardItem* parent, Handle after)
{
    int at = parent->rowCount();
    if (after == place::First) {
        at = 0;
    } else if (after == place::Sort) {
        const QString text = row.front()->text();
        at = 0;
        while (at < parent->rowCount() && parent->child(at)->text().compare(text) <= 0)
            ++at;
    } else if (after != place::Last) {
        QStandardItem* sibling = ItemOf(after);
        if (!sibling ||
            sibling->parent() != (parent == model_->invisibleRootItem() ? nullptr : parent))
            return false;
        at = sibling->row() + 1;
    }
    parent->insertRow(at, row);
    return true;
}

// --- The rows shown ---

std::vector<CBranchListCtrl::Handle> CBranchListCtrl::ItemsInOrder() const
{
    std::vector<Handle> order;
    const std::function<void(const QStandardItem*)> walk = [&](const QStandardItem* parent) {
        for (int row = 0; row < parent->rowCount(); ++row) {
            order.push_back(HandleOf(parent->child(row)));
            walk(parent->child(row));
        }
    };
    walk(model_->invisibleRootItem());
    return order;
}

std::vector<CBranchListCtrl::Handle> CBranchListCtrl::Rows(bool visibleOnly) const
{
    std::vector<Handle> rows;
    const std::function<void(const QStandardItem*)> walk = [&](const QStandardItem* parent) {
        for (int row = 0; row < parent->rowCount(); ++row) {
            const QStandardItem* child = parent->child(row);
            if (tree_->isRowHidden(row, parent->index()))
                continue;
            rows.push_back(HandleOf(child));
            if (!visibleOnly || tree_->isExpanded(child->index()))
                walk(child);
        }
    };
    walk(model_->invisibleRootItem());
    return rows;
}

int CBranchListCtrl::RowOf(Handle handle) const
{
    const std::vector<Handle> rows = Rows(true);
    const auto found = std::ranges::find(rows, handle);
    return found == rows.end() ? -1 : int(found - rows.begin());
}

// --- Styles ---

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

void CBranchListCtrl::Changed()
{
    modified_ = true;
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
    modified_ = false;
}

CBranchListCtrl::Handle CBranchListCtrl::RegisterImageList(const QList<QIcon>& images)
{
    const Handle handle = nextResource_++;
    imageLists_[handle] = images;
    return handle;
}

CBranchListCtrl::Handle CBranchListCtrl::RegisterFont(const QFont& font)
{
    const Handle handle = nextResource_++;
    fonts_[handle] = font;
    return handle;
}

QWidget* CBranchListCtrl::Header() const
{
    return tree_->header();
}

QWidget* CBranchListCtrl::Tree() const
{
    return tree_->viewport();
}

QWidget* CBranchListCtrl::OpenEditor() const
{
    return editors_->Open();
}

// --- Columns ---

int CBranchListCtrl::InsertColumn(int nCol, const QString& heading, int nFormat, int nWidth, int)
{
    if (nCol < 0)
        return -1;
    const int at = std::min(nCol, model_->columnCount());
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

int CBranchListCtrl::GetExStyle() const
{
    return style::Always | (rowSelect_ ? style::RowSelect : 0) |
           (multiSelect_ ? style::MultiSelect : 0);
}

// --- Items ---

int CBranchListCtrl::GetCount() const
{
    return int(items_.size()) - 1;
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
    return Adopt(item);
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
        DeleteItem(HandleOf(item->child(item->rowCount() - 1)), true);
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
    QStandardItem* parent = item->parent() ? item->parent() : model_->invisibleRootItem();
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
    const auto font = fonts_.find(hFont);
    if (!cell || font == fonts_.end())
        return false;
    cell->setData(hFont, FontHandleRole);
    cell->setFont(font->second);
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
    const auto list = imageLists_.find(normalImages_);
    if (list != imageLists_.end() && nImg >= 0 && nImg < list->second.size())
        cell->setIcon(list->second.at(nImg));
    return true;
}

int CBranchListCtrl::SetImageList(int hImgList, int nImageList)
{
    constexpr int Normal = 0, State = 2;
    if ((nImageList != Normal && nImageList != State) || !imageLists_.contains(hImgList))
        return 0;
    Handle& kept = nImageList == Normal ? normalImages_ : stateImages_;
    const Handle replaced = std::exchange(kept, hImgList);
    if (nImageList == Normal)
        for (const auto& [handle, item] : items_)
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

// --- Records ---

platform::Variant CBranchListCtrl::RecordOf(Handle handle, std::int32_t askedMask) const
{
    const QStandardItem* item = CellOf(handle, 0);
    if (!item)
        return {};
    const std::int32_t state = GetItemState(handle, ~0);
    const QString text = (askedMask & mask::Text) ? item->text() : QString();
    Variant::Array record(record::Count);
    record[record::Mask] = std::int32_t{askedMask};
    record[record::Item] = std::int32_t{handle};
    record[record::State] = std::int32_t{state};
    record[record::StateMask] = std::int32_t{~0};
    record[record::Text] = text.toStdString();
    record[record::TextLength] = std::int32_t(text.toStdString().size());
    record[record::Image] = std::int32_t{item->data(ImageRole).toInt()};
    record[record::SelectedImage] = std::int32_t{item->data(SelectedImageRole).toInt()};
    record[record::Children] = std::int32_t{item->rowCount()};
    record[record::Data] = std::int32_t{item->data(ItemDataRole).toInt()};
    return record;
}

bool CBranchListCtrl::GetItem(platform::Variant& itemRecord) const
{
    const Variant::Array* given = itemRecord.GetIf<Variant::Array>();
    if (!given || given->size() < record::Count)
        return false;
    const auto number = [&](std::size_t at) {
        const std::int32_t* value = (*given)[at].GetIf<std::int32_t>();
        return value ? *value : 0;
    };
    const Handle handle = number(record::Item);
    if (!CellOf(handle, 0))
        return false;
    Variant answer = RecordOf(handle, number(record::Mask));
    auto& fields = const_cast<Variant::Array&>(*answer.GetIf<Variant::Array>());
    fields[record::StateMask] = std::int32_t{number(record::StateMask)};
    fields[record::State] = std::int32_t{GetItemState(handle, number(record::StateMask))};
    itemRecord = std::move(answer);
    return true;
}

bool CBranchListCtrl::SetItem(const platform::Variant& itemRecord)
{
    // The record has ten elements; a shorter one is refused rather than read past its end.
    const Variant::Array* given = itemRecord.GetIf<Variant::Array>();
    if (!given || given->size() < record::Count)
        return false;
    std::int32_t fields[record::Count] = {};
    std::string text;
    for (std::size_t at = 0; at < record::Count; ++at)
        if (at == record::Text ? platform::Failed((*given)[at].ConvertTo(text))
                               : platform::Failed((*given)[at].ConvertTo(fields[at])))
            return false;
    const Handle handle = fields[record::Item];
    QStandardItem* item = CellOf(handle, 0);
    if (!item)
        return false;
    const std::int32_t itemMask = fields[record::Mask];
    if (itemMask & mask::Text)
        item->setText(QString::fromStdString(text));
    if (itemMask & mask::Image)
        SetItemImage(handle, fields[record::Image], item->data(SelectedImageRole).toInt(), 0);
    if (itemMask & mask::SelectedImage)
        item->setData(fields[record::SelectedImage], SelectedImageRole);
    if (itemMask & mask::Data)
        item->setData(fields[record::Data], ItemDataRole);
    if (itemMask & mask::State)
        SetItemState(handle, fields[record::State], fields[record::StateMask]);
    Changed();
    return true;
}

// --- State and selection ---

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

// --- Navigation ---

int CBranchListCtrl::GetChildItem(int hTreeItem) const
{
    const QStandardItem* item = ParentFor(hTreeItem);
    return item && item->rowCount() > 0 ? HandleOf(item->child(0)) : 0;
}

int CBranchListCtrl::GetParentItem(int hTreeItem) const
{
    const QStandardItem* item = CellOf(hTreeItem, 0);
    return item ? (item->parent() ? HandleOf(item->parent()) : rootHandle_) : 0;
}

int CBranchListCtrl::GetNextSiblingItem(int hTreeItem) const
{
    const QStandardItem* item = CellOf(hTreeItem, 0);
    if (!item)
        return 0;
    const QStandardItem* parent = item->parent() ? item->parent() : model_->invisibleRootItem();
    return item->row() + 1 < parent->rowCount() ? HandleOf(parent->child(item->row() + 1)) : 0;
}

int CBranchListCtrl::GetPrevSiblingItem(int hTreeItem) const
{
    const QStandardItem* item = CellOf(hTreeItem, 0);
    if (!item || item->row() == 0)
        return 0;
    const QStandardItem* parent = item->parent() ? item->parent() : model_->invisibleRootItem();
    return HandleOf(parent->child(item->row() - 1));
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
    const QPoint point(x, y);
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

// --- Copy, move and sort ---

bool CBranchListCtrl::CopyItem(int hTreeItemToCopy, int hParent, int hInsertAfter,
                               bool bCopyDescendents)
{
    QStandardItem* item = CellOf(hTreeItemToCopy, 0);
    QStandardItem* parent = ParentFor(hParent);
    if (!item || !parent || (bCopyDescendents && IsAtOrBelow(parent, item)))
        return false;
    const std::function<QList<QStandardItem*>(const QStandardItem*)> copy =
        [&](const QStandardItem* source) {
            const QStandardItem* sourceParent =
                source->parent() ? source->parent() : model_->invisibleRootItem();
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
        Adopt(each);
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
    QStandardItem* from = item->parent() ? item->parent() : model_->invisibleRootItem();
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
    for (int child = 0; child < item->rowCount(); ++child)
        NoteExpanded(item->child(child));
}

void CBranchListCtrl::RestoreExpanded(QStandardItem* item)
{
    if (!item->hasChildren())
        return;
    tree_->setExpanded(item->index(), item->data(ExpandedRole).toBool());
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
    for (int row = 0; row < item->rowCount(); ++row)
        NoteExpanded(item->child(row));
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
    for (int row = 0; row < item->rowCount(); ++row) {
        RestoreExpanded(item->child(row));
        if (item->child(row)->data(HiddenRole).toBool())
            tree_->setRowHidden(row, item->index(), true);
    }
    QItemSelectionModel& selection = *tree_->selectionModel();
    for (QStandardItem* each : selected)
        selection.select(each->index(), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    if (current && IsAtOrBelow(current, item))
        selection.setCurrentIndex(current->index(), QItemSelectionModel::NoUpdate);
    return true;
}

// --- Input ---

void CBranchListCtrl::EditEnded(int row, int column, int choice, const QString& text)
{
    emit EndLabelEditEvent(row, column, choice, text);
}

void CBranchListCtrl::MouseReleased(QMouseEvent* event)
{
    const Qt::KeyboardModifiers keys = event->modifiers();
    if (multiSelTopOnly_ && (keys & (Qt::ControlModifier | Qt::ShiftModifier))) {
        const QModelIndex clicked = tree_->indexAt(event->position().toPoint());
        if (clicked.isValid()) {
            const bool topLevel = !clicked.parent().isValid();
            QItemSelectionModel& selection = *tree_->selectionModel();
            for (const QModelIndex& row : selection.selectedRows()) {
                if (topLevel ? row.parent().isValid()
                             : row.siblingAtColumn(0) != clicked.siblingAtColumn(0))
                    selection.select(row,
                                     QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
            }
            if (!topLevel)
                selection.select(clicked, QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
    }
    constexpr int Alt = 1, Control = 2, Shift = 4;
    const int shift = (keys & Qt::AltModifier ? Alt : 0) |
                      (keys & Qt::ControlModifier ? Control : 0) |
                      (keys & Qt::ShiftModifier ? Shift : 0);
    const QPoint point = tree_->viewport()->mapTo(this, event->position().toPoint());
    emit MouseUp(1, shift, point.x(), point.y());
}

} // namespace controls::branchlist
