// Paper sizes as rows of name, width, height and units.
#pragma once

#include "prefhost/key_value.h"

#include <QAbstractTableModel>

namespace prefhost {

/// Lengths are shown and set as texts in the units of their row; one that is out of range is
/// corrected. Units are set as their number.
class PaperSizeModel final : public QAbstractTableModel {
public:
    enum Column { NameColumn, WidthColumn, HeightColumn, UnitsColumn, ColumnCount };

    using QAbstractTableModel::QAbstractTableModel;

    const std::vector<PaperSizeEntry>& Entries() const { return entries_; }
    void SetEntries(std::vector<PaperSizeEntry> entries);
    void Prepend(PaperSizeEntry entry);
    void Remove(int row);

    static QString UnitsWord(PaperUnits units);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

private:
    std::vector<PaperSizeEntry> entries_;
};

} // namespace prefhost
