// The scripts that every work-order page shares: focus and tab order, and the text helpers.
#pragma once

#include <string_view>

namespace orderforms::scripts {

/// OnFocus, OnKeyDown, OnFocusWindow, OnFocusWindowTimeout and SetTabOrder.
extern const std::string_view Focus;
/// HtmlEncode: the markup characters as entities, runs of white space as non-breaking blanks.
extern const std::string_view HtmlEncode;
/// IsBlank, HasData, OnBodyKeyDown and the option writers of the date lists.
extern const std::string_view FormHelpers;

} // namespace orderforms::scripts
