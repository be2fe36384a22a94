// The scripts that every work-order page shares: focus and tab order, and the text helpers.
#pragma once

#include <string_view>

namespace orderforms::scripts {

/// OnFocus, OnKeyDown, OnFocusWindow and OnFocusWindowTimeout.
extern const std::string_view Focus;
/// SetTabOrder: the form's elements in their order.
extern const std::string_view TabOrder;
/// HtmlEncode: the markup characters as entities, runs of white space as non-breaking blanks.
extern const std::string_view HtmlEncode;
/// IsBlank, HasData, OnBodyKeyDown and the option writers of the date lists.
extern const std::string_view FormHelpers;
/// Field, WatchField and PostForm, which posts a form through the host when the page runs in the
/// work-order dialog, so that the host has the pairs before the page is left.
extern const std::string_view PostForm;

} // namespace orderforms::scripts
