// Where the main window was when the program last ended, as a setting holds it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace shopfloor::shell {

struct WindowPlacement {
    bool maximised = false;
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    bool operator==(const WindowPlacement&) const = default;
};

/// None unless the text has ten numbers. Edges off the screen's top or left are brought back.
std::optional<WindowPlacement> ReadWindowPlacement(std::string_view text);
std::string FormatWindowPlacement(const WindowPlacement& placement);

} // namespace shopfloor::shell
