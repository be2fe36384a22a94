// The sheet of a plotter's paper sources and finishing devices. It offers what the plotter has.
#pragma once

#include "platform/ui/form.h"
#include "plugins/qyv/plotter.h"
#include "records/printer_options.h"

namespace plugins {

bool ShowFinishingSheet(QWidget* parent, records::PrinterOptions& options, const Plotter& plotter,
                        const char* picture, platform::ui::Form* extraPage);

} // namespace plugins
