// Noticing a mouse press while the GUI thread is busy.
#pragma once

#include <QGuiApplication>

#include <functional>

namespace platform::ui {

/// The buttons held down at this moment while the pointer is over one of the program's windows.
/// The window system is asked directly, so no event is taken from the queue or moved in it. Where
/// it cannot be asked, this is what Qt has delivered so far.
[[nodiscard]] Qt::MouseButtons ButtonsHeldOverProgram();

/// Lets long work on the GUI thread, during which no events are delivered, stop when the user
/// presses the left or the right mouse button. A button that was already down when the watch began
/// counts only once it has been let go and pressed again, so letting go never stops the work. The
/// press itself is handled as usual once the work has ended.
class PressWatch {
public:
    using ButtonReader = std::function<Qt::MouseButtons()>;

    explicit PressWatch(ButtonReader read = ButtonsHeldOverProgram);

    /// True when a button has gone down since the watch began or was last asked.
    [[nodiscard]] bool Pressed();

private:
    ButtonReader read_;
    Qt::MouseButtons held_;
};

} // namespace platform::ui
