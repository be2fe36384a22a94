#include "controls/drawingpane/ui/image_events.h"

#include "controls/drawingpane/ui/drawing_pane_ctrl.h"
#include "platform/messenger.h"

namespace controls::drawingpane {

void ShowImageChanged()
{
    platform::Show({.message = {0, "Image Changed"},
                    .buttons = platform::Buttons::Ok,
                    .icon = platform::Icon::Information,
                    .caption = "Image Changed"});
}

platform::HRESULT ImageEventSink::ImageChanged()
{
    if (control_)
        control_->ImageChanged();
    else if (!ofControl_)
        ShowImageChanged();
    return platform::S_OK;
}

} // namespace controls::drawingpane
