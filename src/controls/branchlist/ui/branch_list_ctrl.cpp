// The control's window: its tree, its table of item handles, the rows it shows and the input
// it reports.
#include "controls/branchlist/ui/branch_list_ctrl.h"

#include "controls/branchlist/ui/tree_list_view.h"

#include <QMouseEvent>
#include <QScrollBar>
#include <QStandardItemModel>

#include <algorithm>
#include <functional>

namespace controls::branchlist {

using platform::Variant;

CBranchListCtrl::CBranchListCtrl(QWidget* parent)
    : ControlWindow("branchList", parent),
      model_(new QStandardItemModel(this)),
      tree_(new TreeListView(*this)),
      editors_(new CellEditors(*this))
{
    Fill(tree_);
    tree_->setModel(model_);
    tree_->setItemDelegate(editors_);
    rootHandle_ = items_.Adopt(model_->invisibleRootItem());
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
    return items_.Item(handle);
}

CBranchListCtrl::Handle CBranchListCtrl::HandleAt(const QModelIndex& index) const
{
    return index.isValid() ? items_.Of(model_->itemFromIndex(index.siblingAtColumn(0))) : 0;
}

QModelIndex CBranchListCtrl::IndexOf(Handle handle) const
{
    const QStandardItem* item = ItemOf(handle);
    return item && handle != rootHandle_ && handle != place::Root ? item->index() : QModelIndex();
}

void CBranchListCtrl::Forget(QStandardItem* item)
{
    items_.Forget(item);
    if (!items_.Item(dropTarget_))
        dropTarget_ = 0;
}

QStandardItem* CBranchListCtrl::CellOf(Handle handle, int column)
{
    QStandardItem* item = ItemOf(handle);
    if (!item || handle == rootHandle_ || column < 0 ||
        column >= std::max(model_->columnCount(), 1))
        return nullptr;
    if (column == 0)
        return item;
    QStandardItem* parent = RowHolder(item);
    QStandardItem* cell = parent->child(item->row(), column);
    if (!cell)
        parent->setChild(item->row(), column, cell = new QStandardItem);
    return cell;
}

const QStandardItem* CBranchListCtrl::CellOf(Handle handle, int column) const
{
    return const_cast<CBranchListCtrl*>(this)->CellOf(handle, column);
}

QStandardItem* CBranchListCtrl::RowHolder(const QStandardItem* item) const
{
    // A top-level item has no parent item: the model's root holds its row.
    return item->parent() ? item->parent() : model_->invisibleRootItem();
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
            order.push_back(items_.Of(parent->child(row)));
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
            rows.push_back(items_.Of(child));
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
