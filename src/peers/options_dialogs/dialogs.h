// The options dialogs of the outputs whose plug-ins come from the printers' makers. Each edits the
// printer options that its destination reads, by the rules of plugins/sheets/entry_points.h.
#pragma once

#include "plugins/sheets/entry_points.h"

namespace peers {

enum class OptionsDialog { Hpgl, PostScript, WideFormat, ThreeRollPlotter, NetworkPlotter };

bool ShowOptionsDialog(OptionsDialog dialog, QWidget* parent, records::PrinterOptions* options,
                       const char* picture = nullptr,
                       platform::ui::Form* extraPage = nullptr) noexcept;

} // namespace peers
