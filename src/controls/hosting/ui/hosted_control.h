// How a host in the same process gets a control's window from the object that it created by
// ProgID or CLSID.
#pragma once

#include "platform/object.h"

#include <QPointer>
#include <QWidget>

#include <functional>

namespace controls {

struct IHostedControl : platform::IUnknown {
    static constexpr platform::Guid Iid =
        platform::Guid::Of("{6F3C2A10-58D4-4E0B-9C61-2B7D1E4A9F01}");

    /// The control, made at the first call. The host puts it into a window of its own, which then
    /// owns it; until then the object does. It answers calls by member name (dispatch_call.h),
    /// and a host that knows its class casts it to that class.
    virtual QWidget* Control() = 0;
};

class HostedControlObject final : public platform::Object<IHostedControl> {
public:
    explicit HostedControlObject(std::function<QWidget*()> make) : make_(std::move(make)) {}
    ~HostedControlObject() override
    {
        if (control_ && !control_->parent())
            delete control_.data();
    }

    QWidget* Control() override
    {
        if (!control_ && !made_) {
            control_ = make_();
            made_ = true;
        }
        return control_;
    }

private:
    std::function<QWidget*()> make_;
    QPointer<QWidget> control_;
    bool made_ = false;
};

/// A class's create function, for the object that holds the widget that `Make()` returns.
template <auto Make>
platform::Ptr<platform::IUnknown> CreateHostedControl()
{
    return platform::MakeObject<HostedControlObject>([]() -> QWidget* { return Make(); })
        .template As<platform::IUnknown>();
}

} // namespace controls
