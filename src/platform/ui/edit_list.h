// A table whose cells are edited in place: a line of text, a choice from a list, or a number with
// a spin box.
#pragma once

#include "platform/ui/label.h"

#include <QPointer>
#include <QStringList>
#include <QTableWidget>

#include <functional>
#include <vector>

namespace platform::ui {

enum class CellEditor { None, Text, Choice, Number };

struct EditListColumn {
    Label header;
    int width = 80; ///< In average characters.
    CellEditor editor = CellEditor::Text;
    QStringList choices = {}; ///< Of a choice column.
    int maxLength = 0;        ///< Of a text column; 0 for no limit.
};

/// How a number cell of one row is edited.
struct NumberRange {
    double maximum = 0;
    int decimals = 2;
};

/// A double click, or F2, opens the editor of a cell. Enter or leaving the cell writes what was
/// typed, Escape closes the editor without writing. A number typed beyond the row's range is
/// brought into it.
class CEditListCtrl : public QTableWidget {
    Q_OBJECT
public:
    explicit CEditListCtrl(QWidget* parent = nullptr);

    void InsertColumn(const EditListColumn& column);
    /// Tells the number editors the range of each row.
    void SetNumberRange(std::function<NumberRange(int row)> range);

    /// Inserts a row at `row` (at the end for -1) and keeps `data` with it.
    int AddRow(const QStringList& cells, const QVariant& data, int row = -1);
    /// A number cell's text has a point, whatever the operator's decimal separator that it shows.
    QString CellText(int row, int column) const;
    void SetCellText(int row, int column, const QString& text);
    QVariant RowData(int row) const;

    /// Opens the text editor on the first cell, with its text selected.
    void StartEditFirstCell();
    /// Writes the open editor's value into its cell and closes it.
    void EndEditing();

    const EditListColumn& Column(int column) const
    {
        return columns_[static_cast<std::size_t>(column)];
    }
    NumberRange RangeOf(int row) const;

    /// Wide enough for every column, so that none hides behind a scroll bar.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    /// The operator chose another entry in a choice cell.
    void ChoiceChanged(int row, int column, const QString& before, const QString& after);

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    friend class EditListDelegate;

    void SetHotRow(int row);

    std::vector<EditListColumn> columns_;
    std::function<NumberRange(int)> range_;
    QPointer<QWidget> openEditor_;
    int hotRow_ = -1; ///< Under the pointer; -1 for none.
};

} // namespace platform::ui
