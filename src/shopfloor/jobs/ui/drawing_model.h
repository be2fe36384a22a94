// A job as a table of Qt: a row for each drawing, with its members below it.
#pragma once

#include "shopfloor/jobs/columns.h"
#include "shopfloor/jobs/job.h"

#include <QAbstractItemModel>
#include <QIcon>

#include <map>
#include <optional>

namespace shopfloor::jobs {

class DrawingModel final : public QAbstractItemModel, private JobObserver {
public:
    DrawingModel(Job& job, std::vector<Column> columns, QObject* parent);
    ~DrawingModel() override;

    /// Null for an invalid index.
    static records::Image* DrawingAt(const QModelIndex& index);
    Column ColumnAt(int column) const { return columns_.at(column); }
    QModelIndex IndexOf(const records::Image& drawing, int column = 0) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    /// Editable, and of a drawing that is marked for printing: a cell that is not is shown grey.
    [[nodiscard]] static bool LooksEditable(const QModelIndex& index);
    /// The columns whose numbers the operator reads with his own decimal separator, in the cells
    /// and in their choices.
    [[nodiscard]] static bool ShowsDecimals(Column column);

private:
    void Inserting(const records::Image* parent, std::size_t index) override;
    void Inserted(records::Image& drawing) override;
    void Removing(records::Image& drawing) override;
    void Removed() override;
    void Changed(records::Image& drawing) override;
    void Reordering() override;
    void Reordered() override;

    const Job::DrawingList& RowsBelow(const QModelIndex& parent) const;
    QVariant TextColour(const QModelIndex& index) const;
    QIcon GetFileTypeIcon(const records::Image& drawing) const;

    Job& job_;
    std::vector<Column> columns_;
    mutable std::map<records::FileFormat, QIcon> icons_;
    /// For files that another program opens: by pattern, the program's icon or none. A change of
    /// any drawing reads the associations again.
    mutable std::map<std::string, std::optional<QIcon>> programIcons_;
};

} // namespace shopfloor::jobs
