// The description of one column of a grid or list.
#pragma once

#include "platform/ui/label.h"

#include <vector>

namespace platform::ui {

/// How a column's cells are edited.
enum class ColumnKind { None = 0, ChoiceList = 1, Number = 2, Text = 3, SizeChoice = 5 };

struct ColumnInfo {
    int Id = 0;
    ColumnKind Kind = ColumnKind::None;
    int Width = 0; ///< in pixels; 0 hides the column
    Label Caption{};
    Label Tooltip{};
};

using Columns = std::vector<ColumnInfo>;

} // namespace platform::ui
