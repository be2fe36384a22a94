// The pens of a pen set as a table: one row for each pen in use. Single-pen edits can be undone;
// copying a value to many pens and nudging the widths cannot.
#pragma once

#include "graphics/pens/pen_document.h"
#include "records/fill_pattern.h"

#include <QAbstractTableModel>
#include <QUndoStack>

#include <vector>

namespace shopfloor::pens {

enum PenColumn {
    NumberColumn,
    WidthColumn,
    PatternColumn,
    PatternNumberColumn,
    ShapeColumn,
    TransparencyColumn,
    ColourColumn,
    PenColumnCount
};

/// A stored width is held within these, in dots.
inline constexpr int LeastPenWidth = 1, GreatestPenWidth = 390;
inline constexpr int GreatestPattern = 255;
/// Single-pen edits that can be undone.
inline constexpr int UndoDepth = 5;

/// The texts of a width in the pen's own unit.
[[nodiscard]] QString WidthText(const records::PenRecord& pen);
[[nodiscard]] QString ShapeText(records::PenShape shape);
[[nodiscard]] QString TransparencyText(records::PenTransparency transparency);
[[nodiscard]] QString UnitText(records::PenWidthUnit unit);

/// The choices of a column, by the value that each stands for: its position. The width column's
/// choices are the widths 0 to 9 dots in the unit of `pen`.
[[nodiscard]] QStringList ColumnChoices(PenColumn column, const records::PenRecord& pen,
                                        const records::FillPatternTable& patterns);

class PenTableModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    /// Both must outlive the model; the pattern table gives the names of the patterns.
    PenTableModel(graphics::CPenDoc& document, const records::FillPatternTable& patterns);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    /// The edit role takes a number (a width in dots, a pattern number, a choice's position or a
    /// colour); the check role of the number column locks and unlocks.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    const records::PenRecord& Pen(int row) const;
    /// Puts a whole pen back: for undo and redo. The document is marked modified.
    void PutPen(int row, const records::PenRecord& pen);

    /// A pen locked is left alone by the commands that change many pens. Locks are not stored.
    bool IsLocked(int row) const;
    void SetLocked(int row, bool locked);

    /// Copies the value of a cell to every unlocked pen from `first` on. On the number column
    /// this is the width unit, and locks are copied too unless `keepLocks`.
    void ApplyFrom(const QModelIndex& cell, int first, bool keepLocks = false);
    /// Every unlocked pen one dot narrower (-1) or wider (+1), within the width's bounds.
    void StepWidths(int step);

    /// One undo entry for an edit that was made already, as by the pen sheet.
    void PushPenEdit(int row, const records::PenRecord& before, const records::PenRecord& after);
    /// After the set's own values changed, such as the number of pens in use.
    void SetChanged();

    QUndoStack& UndoStack() { return undo_; }
    /// After the set was read again: every row anew, no locks, nothing to undo.
    void Reset();

signals:
    /// The document changed in some way.
    void Modified();

private:
    /// The pen as it would be with the cell's value set.
    [[nodiscard]] records::PenRecord WithValue(int row, int column, int value) const;
    void RowChanged(int row);

    graphics::CPenDoc& document_;
    const records::FillPatternTable& patterns_;
    std::vector<bool> locked_;
    QUndoStack undo_;
};

} // namespace shopfloor::pens
