#include "controls/drawingpane/shared_printer.h"

#include "controls/drawingpane/pane_settings.h"
#include "platform/error.h"
#include "plotengine/drawing_exports.h"
#include "plotengine/print/printer.h"

namespace controls::drawingpane {

SharedPrinter::SharedPrinter()
    : printer_(std::make_unique<plotengine::CPrinter>()), before_(plotengine::gPrinter)
{
    // A pen set that cannot be read leaves the engine's own pens; the drawings name theirs too.
    platform::Guarded([&] { printer_->PenImage().LoadNewPenSet(PenSetPath()); });
    plotengine::gPrinter = printer_.get();
}

SharedPrinter::~SharedPrinter()
{
    if (plotengine::gPrinter == printer_.get())
        plotengine::gPrinter = before_;
}

} // namespace controls::drawingpane
