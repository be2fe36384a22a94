// The application object of a program that has windows but must also run without a display.
#pragma once

#include "platform/ui/boxes.h"

#include <QApplication>

namespace platform::ui {

/// Chooses how windows are drawn; must run before the application object exists, which does it for
/// a program. Web views draw through the software scene graph unless QT_QUICK_BACKEND says
/// otherwise: see docs/windows.md, "How windows are drawn".
void ChooseDrawing();

/// Without a display the windows are made offscreen and OperatorPresent is false. Messages are
/// shown as boxes for as long as the object lives.
class Application : public QApplication {
    Q_OBJECT
public:
    Application(int& argc, char** argv, const QString& name);
    ~Application() override;

signals:
    /// SIGTERM, SIGINT or SIGHUP arrived. Emitted from the event loop, which may be a nested one.
    /// Where nothing is connected to it, every event loop ends instead, a modal dialog's too.
    void StopRequested();

private:
    void CatchStopSignals();

    BoxPresenter messages_;
};

} // namespace platform::ui
