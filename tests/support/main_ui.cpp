#include "support/folders.h"

#include <gmock/gmock.h>

#include <QApplication>

int main(int argc, char** argv)
{
    // A test may ask for the offscreen platform with options of its own, such as a larger screen.
    if (!qEnvironmentVariable("QT_QPA_PLATFORM").startsWith("offscreen:"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Tests run as root on the build machines, where the browser's sandbox cannot start.
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    testing::InitGoogleMock(&argc, argv);
    const QApplication application(argc, argv);
    return test::RunAllTests();
}
