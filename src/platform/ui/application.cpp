#include "platform/ui/application.h"

#include "platform/error.h"
#include "platform/text.h"
#include "platform/ui/icons.h"
#include "platform/ui/modal.h"

#include <QLocale>
#include <QLoggingCategory>
#include <QMetaMethod>
#include <QSocketNotifier>

#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdlib>

namespace platform::ui {
namespace {

constexpr int StopSignals[] = {SIGTERM, SIGINT, SIGHUP};

/// All that a signal handler can safely reach.
volatile std::sig_atomic_t stopEvent = -1;

// The numbers that the operator reads take the separator of his own number format, which the C
// library no longer knows once the program has set its numbers to "C".
[[maybe_unused]] const bool decimalSeparatorFromLocale = [] {
    SetDecimalSeparatorSource([] { return QLocale().decimalPoint().toStdString(); });
    return true;
}();

void OnStopSignal(int)
{
    const int interrupted = errno;
    eventfd_write(stopEvent, 1);
    errno = interrupted;
}

/// Must run before QApplication is constructed, which aborts when it finds no display.
int& WithUsablePlatform(int& argc)
{
    ChooseDrawing();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Without a desktop session Qt would complain about there being none.
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR") && qgetenv("QT_QPA_PLATFORM") == "offscreen")
        QLoggingCategory::setFilterRules("default.warning=false");
    return argc;
}

} // namespace

void ChooseDrawing()
{
    // Drawn through OpenGL, a web view is a texture that its top-level window shows by flushing
    // through OpenGL, and a window that is already on screen when it takes its first such view is
    // destroyed and made anew as an OpenGL window: it flickers, may lose its place, and comes back
    // under a new window id, while the ids handed out before find nothing. Without any OpenGL the
    // web views never come up. Drawn in software, a web view paints into its window's own
    // pixels like any other widget, and every window stays the window that it was made as. See
    // docs/windows.md, "How windows are drawn".
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND"))
        qputenv("QT_QUICK_BACKEND", "software");
}

Application::Application(int& argc, char** argv, const QString& name)
    : QApplication(WithUsablePlatform(argc), argv)
{
    // Qt has taken the operator's locale, but no number in a file may depend on it.
    std::setlocale(LC_NUMERIC, "C");
    setApplicationName(name);
    setWindowIcon(LoadIcon("shopfloor"));
    SetOperatorPresent(platformName() != "offscreen");
    CatchStopSignals();
}

Application::~Application()
{
    for (const int number : StopSignals)
        std::signal(number, SIG_IGN);
    ::close(stopEvent);
}

void Application::CatchStopSignals()
{
    stopEvent = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (stopEvent < 0)
        throw SystemError("watch for", "signals", errno);
    auto* notifier = new QSocketNotifier(stopEvent, QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, [this] {
        eventfd_t count = 0;
        eventfd_read(stopEvent, &count);
        // A program without an orderly stop of its own ends at once, from whatever dialog it
        // shows: the signal has been caught, so nothing else would end it.
        if (isSignalConnected(QMetaMethod::fromSignal(&Application::StopRequested)))
            emit StopRequested();
        else
            exit(EXIT_FAILURE);
    });

    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    action.sa_flags = SA_RESTART;
    for (const int number : StopSignals)
        sigaction(number, &action, nullptr);
}

} // namespace platform::ui
