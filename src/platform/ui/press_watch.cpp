#include "platform/ui/press_watch.h"

#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace platform::ui {
namespace {

constexpr Qt::MouseButtons Stopping = Qt::LeftButton | Qt::RightButton;

struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};

} // namespace

Qt::MouseButtons ButtonsHeldOverProgram()
{
    // The offscreen platform answers for X11 too, without a connection.
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection || QGuiApplication::platformName() != "xcb")
        return QGuiApplication::mouseButtons();

    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const std::unique_ptr<xcb_query_pointer_reply_t, FreeReply> pointer(
        xcb_query_pointer_reply(connection, xcb_query_pointer(connection, root), nullptr));
    if (!pointer)
        return Qt::NoButton;

    Qt::MouseButtons held;
    if (pointer->mask & XCB_BUTTON_MASK_1)
        held |= Qt::LeftButton;
    if (pointer->mask & XCB_BUTTON_MASK_2)
        held |= Qt::MiddleButton;
    if (pointer->mask & XCB_BUTTON_MASK_3)
        held |= Qt::RightButton;
    const QPoint at =
        (QPointF(pointer->root_x, pointer->root_y) / qGuiApp->devicePixelRatio()).toPoint();
    return held && QGuiApplication::topLevelAt(at) ? held : Qt::NoButton;
}

PressWatch::PressWatch(ButtonReader read) : read_(std::move(read)), held_(read_() & Stopping) {}

bool PressWatch::Pressed()
{
    const Qt::MouseButtons now = read_() & Stopping;
    const bool pressed = (now & ~held_) != Qt::NoButton;
    held_ = now;
    return pressed;
}

} // namespace platform::ui
