// What the thin fronts of the hosted controls share: the control's window, created by its class
// identifier or attached from the dialog that holds it, and the error of a call without one.
#pragma once

#include "controls/hosting/ui/hosted_control.h"
#include "platform/class_table.h"

#include <QPointer>
#include <QWidget>

#include <stdexcept>
#include <string>
#include <string_view>

namespace netpublish::ui {

/// A member called on a wrapper that has no control window.
class DispatchError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

template <class Control>
class HostedControlWrapper {
public:
    /// Creates the control by its class identifier as a child of `parent`, named `objectName`.
    /// False when the class cannot be made or does not give that control.
    bool Create(const platform::Guid& clsid, QWidget* parent, std::string_view objectName)
    {
        platform::Ptr<controls::IHostedControl> object;
        if (platform::Failed(platform::CreateInstance(clsid, object)) || !object)
            return false;
        auto* control = qobject_cast<Control*>(object->Control());
        if (!control)
            return false;
        // The parent owns the window from here on, and destroys it with the dialog.
        control->setParent(parent);
        control->setObjectName(QString::fromUtf8(objectName.data(), qsizetype(objectName.size())));
        control_ = control;
        return true;
    }
    /// Takes a control window that the dialog made.
    void Attach(Control* control) { control_ = control; }
    [[nodiscard]] Control* Window() const { return control_.data(); }

protected:
    Control& Ctrl() const
    {
        if (!control_)
            throw DispatchError("The hosted control has no window.");
        return *control_;
    }

private:
    QPointer<Control> control_;
};

} // namespace netpublish::ui
