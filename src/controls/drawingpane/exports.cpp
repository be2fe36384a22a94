// The drawing viewer control's library. It serves the control's class, keeps the process's one
// printer object and table of hosts' drawings, and lets hosts register their drawings.
#include "controls/drawingpane/image_handles.h"
#include "controls/drawingpane/pane_members.h"
#include "controls/drawingpane/shared_printer.h"
#include "controls/drawingpane/ui/drawing_pane_ctrl.h"
#include "controls/drawingpane/ui/image_events.h"
#include "controls/hosting/control_classes.h"
#include "controls/hosting/ui/control_window.h"
#include "controls/hosting/ui/hosted_control.h"
#include "platform/class_table.h"
#include "platform/export.h"

namespace {

using namespace controls::drawingpane;

controls::drawingpane::ImageHandles& Handles()
{
    static ImageHandles handles;
    return handles;
}

/// Made by the first control and gone with the last.
std::shared_ptr<SharedPrinter> Printer()
{
    static std::weak_ptr<SharedPrinter> shared;
    std::shared_ptr<SharedPrinter> printer = shared.lock();
    if (!printer)
        shared = printer = std::make_shared<SharedPrinter>();
    return printer;
}

const platform::ClassServer& Server()
{
    static const platform::ClassServer server = controls::ServeControl(
        {.library = "DrawingPane",
         .control = ClassId,
         .progId = ProgId,
         .create = &controls::CreateHostedControl<[] {
             return new CDrawingPaneCtrl(Printer(), Handles());
         }>,
         .page = PropertyPageId,
         .pageProgId = PropertyPageProgId,
         .createPage = &controls::CreateHostedControl<&controls::MakeEmptyPropertyPage>,
         .others = {{.clsid = HandleImageEventsClassId,
                     .progId = "DrawingPane.HandleImageEvents.1",
                     .versionIndependentProgId = "DrawingPane.HandleImageEvents",
                     .description = "HandleImageEvents Class",
                     .create = &platform::CreateObject<ImageEventSink>,
                     .threadingModel = "Apartment"}}});
    return server;
}

} // namespace

SHOPFLOOR_SERVE_CLASSES(Server)

/// The handle by which a control's ViewPImage shows the host's drawing; 0 for none. The drawing
/// must stay until the host withdraws it.
SHOPFLOOR_EXPORT std::int32_t RegisterPaneImage(records::Image* drawing)
{
    return drawing ? Handles().Register(*drawing) : 0;
}

/// 1 when the handle was registered.
SHOPFLOOR_EXPORT int WithdrawPaneImage(std::int32_t handle)
{
    return Handles().Withdraw(handle) ? 1 : 0;
}
