#include "support/folders.h"

#include <gmock/gmock.h>

#include <QApplication>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Tests run as root on the build machines, where the browser's sandbox cannot start.
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    testing::InitGoogleMock(&argc, argv);
    const QApplication application(argc, argv);
    return test::RunAllTests();
}
