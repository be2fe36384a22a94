// What the main frame's menus and toolbar hold.
#pragma once

#include "shopfloor/shell/ui/document_window.h"

#include <vector>

namespace shopfloor::shell {

/// The menu bar, with the menus of the active window worked in.
std::vector<DocumentBars::Menu> MenuBarOf(Workspace& workspace);

struct MainButton {
    platform::ui::CommandId command;
    platform::ui::Label text;
    const char* icon;
    /// Whether an arrow beside the button offers the lines of DropDownOf().
    bool dropDown = true;
};

/// The main toolbar's buttons; publishing as layered documents only with web publishing.
std::vector<MainButton> MainButtons(bool webPublishing);

/// The lines under the arrow of a main toolbar button.
platform::ui::MenuItems DropDownOf(Workspace& workspace, platform::ui::CommandId button);

/// The print commands of the destinations that this station offers, and the queues of the other
/// stations that print to an output of this one's. A station's entry can be chosen while the
/// station is heard and the active window prints to it.
platform::ui::MenuItems DestinationItems(Workspace& workspace);

/// The menu of a right click beside the windows.
platform::ui::MenuItems BackgroundMenu();

} // namespace shopfloor::shell
