#include "platform/ui/application.h"
#include "support/folders.h"

#include <gmock/gmock.h>

#include <QApplication>

int main(int argc, char** argv)
{
    // A test may ask for the offscreen platform with options of its own, such as a larger screen,
    // or for another platform by SHOPFLOOR_TEST_PLATFORM, for a display that it started itself.
    if (const QByteArray own = qgetenv("SHOPFLOOR_TEST_PLATFORM"); !own.isEmpty())
        qputenv("QT_QPA_PLATFORM", own);
    else if (!qEnvironmentVariable("QT_QPA_PLATFORM").startsWith("offscreen:"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The windows are drawn as the programs draw them.
    platform::ui::ChooseDrawing();
    // Tests run as root on the build machines, where the browser's sandbox cannot start.
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    testing::InitGoogleMock(&argc, argv);
    const QApplication application(argc, argv);
    return test::RunAllTests();
}
