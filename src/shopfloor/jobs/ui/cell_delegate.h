// Paints the grid's cells and makes their in-place editors: a name, a number or a list of choices.
#pragma once

#include <QStyledItemDelegate>

namespace shopfloor::jobs {

class CGrid;

class CellDelegate final : public QStyledItemDelegate {
public:
    explicit CellDelegate(CGrid& grid);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    /// An editor is filled once, when it is made.
    void setEditorData(QWidget*, const QModelIndex&) const override {}
    void setModelData(QWidget* editor, QAbstractItemModel*,
                      const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;

private:
    bool eventFilter(QObject* editor, QEvent* event) override;
    QWidget* CreateChoiceList(QWidget* parent, const QModelIndex& index) const;

    CGrid& grid_;
};

} // namespace shopfloor::jobs
