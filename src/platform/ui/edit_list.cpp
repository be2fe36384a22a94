#include "platform/ui/edit_list.h"

#include "platform/text.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QValidator>

#include <algorithm>

namespace platform::ui {
namespace {

/// A number cell holds its text with a point in this role, and shows it in the operator's way.
constexpr int PointedTextRole = Qt::UserRole + 1;

QString Shown(const QString& pointed)
{
    return ToQt(LocalizeDecimalPoint(FromQt(pointed)));
}

/// What the operator typed, with a point for the decimal separator.
QString Pointed(const QString& typed)
{
    QString text = typed.trimmed();
    return text.replace(ToQt(DecimalSeparator()), ".");
}

void SetNumberCell(QAbstractItemModel& model, const QModelIndex& index, const QString& pointed)
{
    model.setData(index, pointed, PointedTextRole);
    model.setData(index, Shown(pointed));
}

} // namespace

/// Takes any number typed, with a point or the operator's decimal separator, and brings it into
/// its range when it is read.
class ClampingSpin final : public QDoubleSpinBox {
public:
    using QDoubleSpinBox::QDoubleSpinBox;

    QValidator::State validate(QString& text, int&) const override
    {
        const QString number = Pointed(text);
        if (number.isEmpty() || number == ".")
            return QValidator::Intermediate;
        bool ok = false;
        const double value = number.toDouble(&ok);
        return ok && value >= 0 ? QValidator::Acceptable : QValidator::Invalid;
    }

    double valueFromText(const QString& text) const override
    {
        return std::clamp(Pointed(text).toDouble(), minimum(), maximum());
    }

    QString textFromValue(double value) const override
    {
        return ToQt(LocalNumber(value, decimals()));
    }
};

class EditListDelegate final : public QStyledItemDelegate {
public:
    explicit EditListDelegate(CEditListCtrl& list) : QStyledItemDelegate(&list), list_(list) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex& index) const override
    {
        const EditListColumn& column = list_.Column(index.column());
        QWidget* editor = nullptr;
        switch (column.editor) {
        case CellEditor::None: return nullptr;
        case CellEditor::Text: {
            auto* line = new QLineEdit(parent);
            if (column.maxLength > 0)
                line->setMaxLength(column.maxLength);
            editor = line;
            break;
        }
        case CellEditor::Choice: {
            auto* box = new QComboBox(parent);
            box->addItems(column.choices);
            editor = box;
            break;
        }
        case CellEditor::Number: {
            auto* spin = new ClampingSpin(parent);
            const NumberRange range = list_.RangeOf(index.row());
            spin->setRange(0, range.maximum);
            spin->setDecimals(range.decimals);
            spin->setSingleStep(1);
            spin->setAlignment(Qt::AlignRight);
            editor = spin;
            break;
        }
        }
        editor->setObjectName("cellEditor");
        list_.openEditor_ = editor;
        return editor;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        const QString text = index.data().toString();
        if (auto* box = qobject_cast<QComboBox*>(editor))
            box->setCurrentIndex(box->findText(text));
        else if (auto* spin = qobject_cast<QDoubleSpinBox*>(editor))
            spin->setValue(index.data(PointedTextRole).toString().toDouble());
        else if (auto* line = qobject_cast<QLineEdit*>(editor))
            line->setText(text);
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override
    {
        const QString before = index.data().toString();
        QString after;
        if (auto* box = qobject_cast<QComboBox*>(editor)) {
            if (box->currentIndex() < 0)
                return;
            after = box->currentText();
        } else if (auto* spin = qobject_cast<QDoubleSpinBox*>(editor)) {
            spin->interpretText();
            return SetNumberCell(*model, index,
                                 QString::number(spin->value(), 'f', spin->decimals()));
        } else if (auto* line = qobject_cast<QLineEdit*>(editor)) {
            after = line->text();
        }
        model->setData(index, after);
        if (qobject_cast<QComboBox*>(editor) && after != before)
            emit list_.ChoiceChanged(index.row(), index.column(), before, after);
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        QStyledItemDelegate::paint(painter, option, index);
        // The row under the pointer is outlined.
        if (index.row() == list_.hotRow_) {
            painter->save();
            painter->setPen(option.palette.color(QPalette::Highlight));
            const QRect& cell = option.rect;
            painter->drawLine(cell.topLeft(), cell.topRight());
            painter->drawLine(cell.bottomLeft(), cell.bottomRight());
            if (index.column() == 0)
                painter->drawLine(cell.topLeft(), cell.bottomLeft());
            if (index.column() == list_.columnCount() - 1)
                painter->drawLine(cell.topRight(), cell.bottomRight());
            painter->restore();
        }
    }

private:
    CEditListCtrl& list_;
};

CEditListCtrl::CEditListCtrl(QWidget* parent) : QTableWidget(parent)
{
    setItemDelegate(new EditListDelegate(*this));
    setSelectionBehavior(SelectRows);
    setSelectionMode(SingleSelection);
    setEditTriggers(DoubleClicked | EditKeyPressed);
    verticalHeader()->hide();
    horizontalHeader()->setStretchLastSection(true);
    setWordWrap(false);
    setMouseTracking(true);
}

void CEditListCtrl::mouseMoveEvent(QMouseEvent* event)
{
    SetHotRow(rowAt(event->position().toPoint().y()));
    QTableWidget::mouseMoveEvent(event);
}

void CEditListCtrl::leaveEvent(QEvent* event)
{
    SetHotRow(-1);
    QTableWidget::leaveEvent(event);
}

void CEditListCtrl::SetHotRow(int row)
{
    if (row == hotRow_)
        return;
    hotRow_ = row;
    viewport()->update();
}

void CEditListCtrl::InsertColumn(const EditListColumn& column)
{
    columns_.push_back(column);
    const int index = columnCount();
    insertColumn(index);
    setHorizontalHeaderItem(index, new QTableWidgetItem(column.header));
    setColumnWidth(index, fontMetrics().averageCharWidth() * column.width);
}

QSize CEditListCtrl::minimumSizeHint() const
{
    int width = 2 * frameWidth() + verticalScrollBar()->sizeHint().width();
    // The widths asked for, not those of now: the last column stretches into the room it gets.
    for (const EditListColumn& column : columns_)
        width += fontMetrics().averageCharWidth() * column.width;
    return {std::max(width, QTableWidget::minimumSizeHint().width()),
            QTableWidget::minimumSizeHint().height()};
}

QSize CEditListCtrl::sizeHint() const
{
    return {minimumSizeHint().width(), QTableWidget::sizeHint().height()};
}

void CEditListCtrl::SetNumberRange(std::function<NumberRange(int)> range)
{
    range_ = std::move(range);
}

NumberRange CEditListCtrl::RangeOf(int row) const
{
    return range_ ? range_(row) : NumberRange{};
}

int CEditListCtrl::AddRow(const QStringList& cells, const QVariant& data, int row)
{
    if (row < 0 || row > rowCount())
        row = rowCount();
    insertRow(row);
    for (int column = 0; column < columnCount(); ++column) {
        auto* item = new QTableWidgetItem(cells.value(column));
        if (Column(column).editor == CellEditor::None)
            item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        setItem(row, column, item);
        if (Column(column).editor == CellEditor::Number) {
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            SetCellText(row, column, cells.value(column));
        }
    }
    item(row, 0)->setData(Qt::UserRole, data);
    return row;
}

QString CEditListCtrl::CellText(int row, int column) const
{
    const QTableWidgetItem* cell = item(row, column);
    if (!cell)
        return {};
    return Column(column).editor == CellEditor::Number ? cell->data(PointedTextRole).toString()
                                                       : cell->text();
}

void CEditListCtrl::SetCellText(int row, int column, const QString& text)
{
    if (QTableWidgetItem* cell = item(row, column)) {
        if (Column(column).editor == CellEditor::Number)
            SetNumberCell(*model(), indexFromItem(cell), text);
        else
            cell->setText(text);
    }
}

QVariant CEditListCtrl::RowData(int row) const
{
    const QTableWidgetItem* cell = item(row, 0);
    return cell ? cell->data(Qt::UserRole) : QVariant();
}

void CEditListCtrl::StartEditFirstCell()
{
    if (rowCount() == 0)
        return;
    setCurrentCell(0, 0);
    editItem(item(0, 0));
    if (auto* line = qobject_cast<QLineEdit*>(openEditor_.data()))
        line->selectAll();
}

void CEditListCtrl::EndEditing()
{
    if (state() != EditingState || !openEditor_)
        return;
    QWidget* editor = openEditor_;
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
}

} // namespace platform::ui
