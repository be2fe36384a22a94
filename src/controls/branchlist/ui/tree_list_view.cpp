#include "controls/branchlist/ui/tree_list_view.h"

#include "controls/branchlist/ui/branch_list_ctrl.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QToolTip>

namespace controls::branchlist {
namespace {

EditMode ModeOf(const QModelIndex& index)
{
    const QVariant mode = index.data(EditModeRole);
    return mode.isValid() ? static_cast<EditMode>(mode.toInt()) : EditMode::Edit;
}

} // namespace

TreeListView::TreeListView(CBranchListCtrl& control) : QTreeView(&control), control_(control)
{
    setObjectName("treeList");
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setDragEnabled(true);
    header()->setContextMenuPolicy(Qt::CustomContextMenu);
    header()->setSectionsMovable(false);
    connect(header(), &QHeaderView::customContextMenuRequested, this, &TreeListView::HeaderMenu);
}

void TreeListView::SetItemHeight(int height)
{
    itemHeight_ = height;
    setUniformRowHeights(true);
    doItemsLayout();
}

void TreeListView::SetShowSelectionAlways(bool on)
{
    QPalette colours = palette();
    const QPalette::ColorGroup shown = on ? QPalette::Active : QPalette::Inactive;
    const QColor highlight =
        on ? colours.color(QPalette::Active, QPalette::Highlight)
           : QApplication::palette().color(QPalette::Inactive, QPalette::Highlight);
    colours.setColor(QPalette::Inactive, QPalette::Highlight, highlight);
    colours.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     colours.color(shown, QPalette::HighlightedText));
    setPalette(colours);
}

void TreeListView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    auto& editors = static_cast<CellEditors&>(*itemDelegate());
    if (editor == editors.Open())
        editors.Ended(hint == QAbstractItemDelegate::RevertModelCache);
    QTreeView::closeEditor(editor, hint);
}

bool TreeListView::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    if (!index.isValid() || ModeOf(index) == EditMode::NoEdit ||
        index.data(CellDisabledRole).toBool() ||
        index.siblingAtColumn(0).data(ItemDisabledRole).toBool())
        return false;
    return QTreeView::edit(index, trigger, event);
}

void TreeListView::mousePressEvent(QMouseEvent* event)
{
    pressedAt_ = event->position().toPoint();
    dragging_ = false;
    if (event->button() == Qt::LeftButton)
        lastClicked_ = indexAt(pressedAt_);
    QTreeView::mousePressEvent(event);
}

void TreeListView::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    if ((event->buttons() & Qt::LeftButton) && !dragging_ &&
        (point - pressedAt_).manhattanLength() >= QApplication::startDragDistance()) {
        dragging_ = true;
        const QPoint client = viewport()->mapTo(&control_, pressedAt_);
        emit control_.BeginDrag(control_.HandleAt(indexAt(pressedAt_)), client.x(), client.y());
        return;
    }
    // A drag does not draw a marquee round the rows it passes.
    if (!(event->buttons() & Qt::LeftButton))
        QTreeView::mouseMoveEvent(event);
}

void TreeListView::mouseReleaseEvent(QMouseEvent* event)
{
    QTreeView::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton)
        control_.MouseReleased(event);
}

void TreeListView::keyPressEvent(QKeyEvent* event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !state()) {
        if (lastClicked_.isValid() && lastClicked_.column() == 0)
            emit control_.ItemActivateEvent(control_.HandleAt(lastClicked_));
        return;
    }
    QTreeView::keyPressEvent(event);
}

void TreeListView::contextMenuEvent(QContextMenuEvent* event)
{
    const QModelIndex index = indexAt(event->pos());
    const QPoint point = viewport()->mapTo(&control_, event->pos());
    int flags = 0;
    control_.HitTest(point.x(), point.y(), flags);
    emit control_.ContextMenuEvent(index.isValid() ? control_.RowOf(control_.HandleAt(index)) : -1,
                                   index.isValid() ? index.column() : -1, point.x(), point.y(),
                                   flags);
}

void TreeListView::HeaderMenu(QPoint position)
{
    const QPoint point = header()->mapTo(&control_, position);
    emit control_.ContextMenuEvent(HeaderRow, header()->logicalIndexAt(position), point.x(),
                                   point.y(), 0);
}

void TreeListView::selectionChanged(const QItemSelection& selected,
                                    const QItemSelection& deselected)
{
    QTreeView::selectionChanged(selected, deselected);
    if (!selected.isEmpty())
        emit control_.SelChanged();
}

void TreeListView::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTreeView::currentChanged(current, previous);
    if (current.isValid() && !selectionModel()->isSelected(current))
        emit control_.SelChanged();
}

void TreeListView::drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                           const QModelIndex& index) const
{
    QStyleOptionViewItem row = option;
    if (control_.HandleAt(index) == control_.GetDropHilightItem() && control_.GetDropHilightItem())
        row.state |= QStyle::State_Selected;
    QTreeView::drawRow(painter, row, index);
}

CellEditors::CellEditors(CBranchListCtrl& control)
    : QStyledItemDelegate(&control), control_(control)
{}

QWidget* CellEditors::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const
{
    QWidget* editor = nullptr;
    switch (ModeOf(index)) {
    case EditMode::NoEdit: return nullptr;
    case EditMode::Combo: {
        auto* combo = new QComboBox(parent);
        combo->setObjectName("cellCombo");
        const QStringList choices = index.data(ChoicesRole).toStringList();
        const QList<int> images = index.data(ChoiceImagesRole).value<QList<int>>();
        combo->addItems(choices);
        for (int i = 0; i < images.size() && i < choices.size(); ++i)
            combo->setItemData(i, images[i], ImageRole);
        const int row = control_.RowOf(control_.HandleAt(index));
        const int column = index.column();
        connect(combo, &QComboBox::currentIndexChanged, &control_, [this, combo, row, column] {
            emit control_.ComboBoxSelChanged(row, column, combo->currentIndex(),
                                             combo->currentText());
        });
        editor = combo;
        break;
    }
    case EditMode::Calendar: {
        auto* date = new QDateEdit(parent);
        date->setCalendarPopup(true);
        editor = date;
        break;
    }
    case EditMode::Spin: {
        auto* spin = new QSpinBox(parent);
        spin->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
        editor = spin;
        break;
    }
    case EditMode::MultiLineEdit: editor = new QPlainTextEdit(parent); break;
    case EditMode::Edit: editor = QStyledItemDelegate::createEditor(parent, option, index); break;
    }
    if (editor && editor->objectName().isEmpty())
        editor->setObjectName("cellEditor");
    open_ = editor;
    cell_ = index;
    return editor;
}

void CellEditors::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    const QString text = index.data().toString();
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        const QSignalBlocker quiet(combo);
        combo->setCurrentIndex(combo->findText(text));
    } else if (auto* date = qobject_cast<QDateEdit*>(editor)) {
        const QDate given = QDate::fromString(text, Qt::ISODate);
        date->setDate(given.isValid() ? given : QDate::currentDate());
    } else if (auto* spin = qobject_cast<QSpinBox*>(editor)) {
        spin->setValue(text.toInt());
    } else if (auto* lines = qobject_cast<QPlainTextEdit*>(editor)) {
        lines->setPlainText(text);
    } else {
        QStyledItemDelegate::setEditorData(editor, index);
    }
}

void CellEditors::setModelData(QWidget* editor, QAbstractItemModel* model,
                               const QModelIndex& index) const
{
    if (auto* combo = qobject_cast<QComboBox*>(editor))
        model->setData(index, combo->currentText());
    else if (auto* date = qobject_cast<QDateEdit*>(editor))
        model->setData(index, date->date().toString(Qt::ISODate));
    else if (auto* spin = qobject_cast<QSpinBox*>(editor))
        model->setData(index, QString::number(spin->value()));
    else if (auto* lines = qobject_cast<QPlainTextEdit*>(editor))
        model->setData(index, lines->toPlainText());
    else
        QStyledItemDelegate::setModelData(editor, model, index);
}

void CellEditors::Ended(bool cancelled)
{
    QWidget* editor = open_;
    if (!editor)
        return;
    open_ = nullptr;
    int choice = -1;
    QString text;
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        choice = combo->currentIndex();
        text = combo->currentText(); // whole: discipline names run to 25 characters
    } else if (auto* lines = qobject_cast<QPlainTextEdit*>(editor)) {
        text = lines->toPlainText();
    } else if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        text = line->text();
    } else if (auto* spin = qobject_cast<QSpinBox*>(editor)) {
        text = QString::number(spin->value());
    } else if (auto* date = qobject_cast<QDateEdit*>(editor)) {
        text = date->date().toString(Qt::ISODate);
    }
    const int row =
        cancelled || !cell_.isValid() ? CancelledRow : control_.RowOf(control_.HandleAt(cell_));
    control_.EditEnded(row, cell_.isValid() ? cell_.column() : -1, choice, text);
}

void CellEditors::Forget()
{
    if (open_)
        Ended(true);
}

QSize CellEditors::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    if (const int height = control_.Height(); height > 0)
        size.setHeight(height);
    return size;
}

void CellEditors::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    if (index.data(CellDisabledRole).toBool() ||
        index.siblingAtColumn(0).data(ItemDisabledRole).toBool())
        option->state &= ~QStyle::State_Enabled;
}

bool CellEditors::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                            const QStyleOptionViewItem& option, const QModelIndex& index)
{
    if (event->type() != QEvent::ToolTip || !index.isValid() ||
        index.data(Qt::ToolTipRole).isValid())
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    const QStyle* style = view->style();
    // The style keeps this margin on either side of a cell's text.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
    const QRect room = style->subElementRect(QStyle::SE_ItemViewItemText, &cell, view);
    if (cell.text.isEmpty() ||
        cell.fontMetrics.horizontalAdvance(cell.text) + 2 * margin <= room.width()) {
        QToolTip::hideText();
        return false;
    }
    QToolTip::showText(event->globalPos(), cell.text, view->viewport(), option.rect);
    return true;
}

} // namespace controls::branchlist
