#include "controls/drawingpane/ui/image_events.h"

#include "controls/drawingpane/ui/drawing_pane_ctrl.h"

namespace controls::drawingpane {

platform::HRESULT ImageEventSink::ImageChanged()
{
    if (control_)
        control_->ImageChanged();
    return platform::S_OK;
}

} // namespace controls::drawingpane
