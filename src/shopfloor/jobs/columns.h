// The columns of a job's grid, and their widths as a job file stores them.
#pragma once

#include "platform/message.h"
#include "shopfloor/jobs/job_file.h"

#include <vector>

namespace shopfloor {
class Configuration;
}

namespace shopfloor::jobs {

enum class Column {
    Name = 1,
    Copies,
    DrawingSize,
    Scale,
    Paper,
    Media,
    Fold,
    PenSet,
    Alignment,
    Rotation,
    Border,
    PassThrough,
    /// The mark for printing, which has no column of its own but can be filled like one.
    Mark = 1000,
};

struct ColumnDescription {
    Column column;
    int defaultWidth;
    platform::Message caption;
    platform::Message tooltip;
};

[[nodiscard]] const ColumnDescription& Describe(Column column);

/// The number by which files and other components know a column. Without the fold column those
/// behind it are one lower.
[[nodiscard]] int StoredNumberOf(Column column, bool withFold);

/// The columns that a station shows, in order, each with a width. A width of 0 hides a column.
class ColumnLayout {
public:
    /// With the default widths.
    explicit ColumnLayout(bool withFold);
    /// As a new job shows them: the station says whether it folds and wants the simple set.
    [[nodiscard]] static ColumnLayout Initial(const Configuration& configuration);

    const std::vector<Column>& Columns() const { return columns_; }
    /// -1 for a column that is left out.
    [[nodiscard]] int IndexOf(Column column) const;

    int Width(int index) const { return widths_.at(index); }
    void SetWidth(int index, int width) { widths_.at(index) = width; }
    void UseDefaultWidths();
    void UseSimpleWidths();

    /// Files keep no width for the fold column, nor for whichever column has the number 11.
    [[nodiscard]] StoredColumnWidths Stored() const;
    void Restore(const StoredColumnWidths& stored);

private:
    bool IsStored(std::size_t index) const;

    std::vector<Column> columns_;
    std::vector<int> widths_;
};

/// The key that says whether grids start with the simple set of columns.
inline constexpr const char* SimpleColumnsKey = "JOB/SETTINGS/SIMPLECOLUMNS";

} // namespace shopfloor::jobs
