#include "shopfloor/jobs/columns.h"

#include "shopfloor/settings/configuration.h"
#include "uistrings/jobs.h"

#include <algorithm>

namespace shopfloor::jobs {
namespace {

/// By position, which is the column's number less one, whichever column is there.
constexpr std::array SimpleWidths{140, 0, 0, 65, 140, 60, 0, 0, 0, 0, 130, 169};

constexpr std::size_t UnstoredPosition = 10;
constexpr int UnstoredWidth = 50;
constexpr int GreatestWidth = 2000;

const std::vector<ColumnDescription>& Table()
{
    static const std::vector<ColumnDescription> table{
        {Column::Name, 120, msg::NameColumn, msg::NameColumnTip},
        {Column::Copies, 35, msg::CopiesColumn, msg::CopiesColumnTip},
        {Column::DrawingSize, 105, msg::DrawingSizeColumn, msg::DrawingSizeColumnTip},
        {Column::Scale, 55, msg::ScaleColumn, msg::ScaleColumnTip},
        {Column::Paper, 105, msg::PaperColumn, msg::PaperColumnTip},
        {Column::Media, 50, msg::MediaColumn, msg::MediaColumnTip},
        {Column::Fold, 50, msg::FoldColumn, msg::FoldColumnTip},
        {Column::PenSet, 95, msg::PenSetColumn, msg::PenSetColumnTip},
        {Column::Alignment, 80, msg::AlignmentColumn, msg::AlignmentColumnTip},
        {Column::Rotation, 40, msg::RotationColumn, msg::RotationColumnTip},
        {Column::Border, 30, msg::BorderColumn, msg::BorderColumnTip},
        {Column::PassThrough, 60, msg::PassThroughColumn, msg::PassThroughColumn},
    };
    return table;
}

} // namespace

const ColumnDescription& Describe(Column column)
{
    return Table().at(static_cast<std::size_t>(column) - 1);
}

int StoredNumberOf(Column column, bool withFold)
{
    const bool movesUp = !withFold && column > Column::Fold && column != Column::Mark;
    return static_cast<int>(column) - (movesUp ? 1 : 0);
}

ColumnLayout::ColumnLayout(bool withFold)
{
    for (const ColumnDescription& entry : Table()) {
        if (withFold || entry.column != Column::Fold)
            columns_.push_back(entry.column);
    }
    UseDefaultWidths();
}

ColumnLayout ColumnLayout::Initial(const Configuration& configuration)
{
    ColumnLayout layout(configuration.Values.Job.FoldEnabled);
    if (configuration.Tree.GetSettingBool(SimpleColumnsKey))
        layout.UseSimpleWidths();
    return layout;
}

int ColumnLayout::IndexOf(Column column) const
{
    const auto found = std::ranges::find(columns_, column);
    return found == columns_.end() ? -1 : static_cast<int>(found - columns_.begin());
}

void ColumnLayout::UseDefaultWidths()
{
    widths_.clear();
    for (const Column column : columns_)
        widths_.push_back(Describe(column).defaultWidth);
}

void ColumnLayout::UseSimpleWidths()
{
    widths_.assign(SimpleWidths.begin(), SimpleWidths.begin() + std::ssize(columns_));
}

bool ColumnLayout::IsStored(std::size_t index) const
{
    return columns_[index] != Column::Fold && index != UnstoredPosition;
}

StoredColumnWidths ColumnLayout::Stored() const
{
    StoredColumnWidths stored{};
    auto next = stored.begin();
    for (std::size_t index = 0; index < columns_.size(); ++index) {
        if (IsStored(index))
            *next++ = widths_[index];
    }
    return stored;
}

void ColumnLayout::Restore(const StoredColumnWidths& stored)
{
    auto next = stored.begin();
    for (std::size_t index = 0; index < columns_.size(); ++index)
        widths_[index] = IsStored(index) ? std::clamp(*next++, 0, GreatestWidth) : UnstoredWidth;
}

} // namespace shopfloor::jobs
