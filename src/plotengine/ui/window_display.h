// Shows the print thread's progress in windows, which live on the windows' own thread.
#pragma once

#include "plotengine/print/engine_display.h"

#include <memory>

class QWidget;

namespace plotengine {

/// Call it on the windows' thread; the result may be used and destroyed on any. Null in a process
/// without windows. `owner` may be null.
[[nodiscard]] std::shared_ptr<EngineDisplay> MakeWindowDisplay(QWidget* owner,
                                                               const std::string& pictureFolder);

} // namespace plotengine
