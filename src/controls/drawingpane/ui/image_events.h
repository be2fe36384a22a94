// The sink that the viewer control advises on the outside image object.
#pragma once

#include "controls/drawingpane/image_object.h"

#include <QPointer>

namespace controls::drawingpane {

class CDrawingPaneCtrl;

class ImageEventSink final : public platform::Object<IHandleImageEvents> {
public:
    explicit ImageEventSink(CDrawingPaneCtrl& control) : control_(&control) {}

    /// After this, events reach no control.
    void Detach() { control_ = nullptr; }

    platform::HRESULT ImageChanged() override;

private:
    QPointer<CDrawingPaneCtrl> control_;
};

} // namespace controls::drawingpane
