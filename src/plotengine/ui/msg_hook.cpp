#include "plotengine/ui/msg_hook.h"

#include <QEvent>

namespace plotengine {

CMsgHook::~CMsgHook()
{
    HookWindow(nullptr);
}

bool CMsgHook::HookWindow(QWidget* window)
{
    if (window_)
        window_->removeEventFilter(this);
    window_ = window;
    // Qt asks the filter that was installed last first.
    if (window_)
        window_->installEventFilter(this);
    return true;
}

bool CMsgHook::WindowProc(QEvent*)
{
    return false;
}

bool CMsgHook::eventFilter(QObject* watched, QEvent* event)
{
    return watched == window_ && WindowProc(event);
}

bool CPalMsgHandler::WindowProc(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate || event->type() == QEvent::FocusIn)
        HookedWindow()->raise();
    return CMsgHook::WindowProc(event);
}

} // namespace plotengine
