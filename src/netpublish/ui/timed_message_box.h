// A message box with up to six buttons of the caller's, one of which answers by itself when the
// operator has not answered in time.
#pragma once

#include "netpublish/publish_windows.h"

#include <cstdint>
#include <span>
#include <string>

class QWidget;

namespace netpublish::ui {

using netpublish::TimedButton;

inline constexpr int NoTimeout = -1;
inline constexpr std::size_t MostTimedButtons = 6;

/// Shows the box modally and answers the pressed button's result, the default's after
/// `timeoutMs` (NoTimeout for none), or 0 when the box cannot be made (no buttons, or more than
/// six). When nobody can see it, it logs the message and answers the default at once. Escape
/// answers a button whose result is Cancel (2), when there is one. `topmost` keeps a box without
/// an owner above other windows.
std::int32_t TimedMessageBox(const std::string& caption, const std::string& text, int timeoutMs,
                             QWidget* owner, std::span<const TimedButton> buttons, bool topmost);

} // namespace netpublish::ui
