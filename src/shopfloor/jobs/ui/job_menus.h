// The menus and the toolbar of a job window.
#pragma once

#include "shopfloor/shell/ui/document_window.h"

namespace shopfloor::jobs {

class JobWindow;

[[nodiscard]] shell::DocumentBars JobBars(JobWindow& window);

// Context menus: of the current drawing, of the current cell, and of the space below the rows.
[[nodiscard]] platform::ui::MenuItems DrawingMenu(JobWindow& window);
[[nodiscard]] platform::ui::MenuItems CellMenu(JobWindow& window);
[[nodiscard]] platform::ui::MenuItems EmptySpaceMenu();

// For the left and the right button on a column's caption.
[[nodiscard]] platform::ui::MenuItems HeaderMenu(JobWindow& window);
[[nodiscard]] platform::ui::MenuItems ColumnMenu();

} // namespace shopfloor::jobs
