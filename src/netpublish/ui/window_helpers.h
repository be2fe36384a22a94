// What the login and print wizard windows share: their owner, warnings and help.
#pragma once

#include "platform/message.h"

#include <cstdint>

class QWidget;

namespace netpublish::ui::helpers {

/// The widget of a native window identifier that a host gave, else the front window.
QWidget* OwnerWidget(std::intptr_t owner);

/// A warning box in the module's caption.
void Warn(QWidget* owner, const platform::Message& text);

/// Shows a help topic of the installed help book; a warning when it cannot be shown.
void ShowHelpTopic(QWidget* owner, std::uint32_t topic);

} // namespace netpublish::ui::helpers
