// The sink that the viewer control advises on the outside image object.
#pragma once

#include "controls/drawingpane/image_object.h"

#include <QPointer>

namespace controls::drawingpane {

class CDrawingPaneCtrl;

/// The box that tells the user that the outside object changed the drawing.
void ShowImageChanged();

class ImageEventSink final : public platform::Object<IHandleImageEvents> {
public:
    /// A sink of its own, made by its class: it tells every change.
    ImageEventSink() = default;
    /// The sink of a control, which tells the changes while the control listens.
    explicit ImageEventSink(CDrawingPaneCtrl& control) : control_(&control), ofControl_(true) {}

    /// After this, events reach no control.
    void Detach() { control_ = nullptr; }

    platform::HRESULT ImageChanged() override;

private:
    QPointer<CDrawingPaneCtrl> control_;
    bool ofControl_ = false;
};

} // namespace controls::drawingpane
