// The tree and the cell editors inside the tree-list control.
#pragma once

#include <QPointer>
#include <QStyledItemDelegate>
#include <QTreeView>

namespace controls::branchlist {

class CBranchListCtrl;

/// What a cell keeps besides its text.
enum CellRole {
    ItemDataRole = Qt::UserRole + 1,
    ImageRole,
    SelectedImageRole,
    FontHandleRole,
    ColourRole,
    EditModeRole,
    ChoicesRole,
    ChoiceImagesRole,
    TextListRole,
    CellDisabledRole,
    ItemDisabledRole,
    HiddenRole,
    ExpandedRole,
};

class TreeListView final : public QTreeView {
public:
    explicit TreeListView(CBranchListCtrl& control);

    int ItemHeight() const { return itemHeight_; }
    void SetItemHeight(int height);
    void SetShowSelectionAlways(bool on);

protected:
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void selectionChanged(const QItemSelection& selected,
                          const QItemSelection& deselected) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void startDrag(Qt::DropActions) override {}
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                 const QModelIndex& index) const override;

private:
    void HeaderMenu(QPoint position);

    CBranchListCtrl& control_;
    int itemHeight_ = -1;
    QPoint pressedAt_;
    bool dragging_ = false;
    /// Follows the row as others come and go, and is gone with it: Enter activates only a row
    /// that is still there.
    QPersistentModelIndex lastClicked_;
};

/// One editor at a time, of the kind that the cell asks for.
class CellEditors final : public QStyledItemDelegate {
public:
    explicit CellEditors(CBranchListCtrl& control);

    QWidget* Open() const { return open_; }
    /// The cell of the open editor went away: its end is reported as cancelled.
    void Forget();
    /// Reports the end of the open edit once.
    void Ended(bool cancelled);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
    /// A cell too narrow for its text shows the whole of it as its tip.
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

private:
    CBranchListCtrl& control_;
    mutable QPointer<QWidget> open_;
    mutable QPersistentModelIndex cell_;
};

} // namespace controls::branchlist
