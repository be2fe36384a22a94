// The pictures of src/uistrings/icons, by file name without ".svg".
#pragma once

#include <QIcon>

#include <string_view>

namespace platform::ui {

/// A null icon for an empty name.
QIcon LoadIcon(std::string_view name);

} // namespace platform::ui
