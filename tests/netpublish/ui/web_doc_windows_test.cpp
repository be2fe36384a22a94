#include "netpublish/ui/web_doc_windows.h"
#include "support/ui/windows.h"

#include <QAbstractButton>
#include <QtTest>

#include <gtest/gtest.h>

namespace netpublish::ui {
namespace {

TEST(WebDocWindows, ThePublishingFormIsChosenByItsButtonAndEscapeChoosesNone)
{
    NetPublishWebDocWindows windows;
    const struct {
        const char* button;
        std::optional<bool> choice;
    } cases[] = {{"smallFormat", true}, {"layered", false}, {nullptr, std::nullopt}};
    for (const auto& [button, choice] : cases) {
        SCOPED_TRACE(button ? button : "escape");
        test::WhenModal([&](QWidget& dialog) {
            EXPECT_EQ(dialog.objectName(), "publishChoice");
            EXPECT_FALSE(dialog.windowTitle().isEmpty());
            if (button) {
                test::Snapshot(dialog, "publish_choice");
                QTest::mouseClick(&test::Child<QAbstractButton>(dialog, button), Qt::LeftButton);
            } else {
                QTest::keyClick(&dialog, Qt::Key_Escape);
            }
        });
        EXPECT_EQ(windows.AskPublishChoice(), choice);
    }
}

TEST(WebDocWindows, ATimedBoxAnswersItsDefaultWhenTimeRunsOut)
{
    NetPublishWebDocWindows windows;
    const TimedChoice buttons[] = {{.result = 6, .label = "Yes", .isDefault = true},
                                   {.result = 7, .label = "No"}};
    EXPECT_EQ(windows.AskTimed("Caption", "Replace it?", 50, buttons), 6);
}

} // namespace
} // namespace netpublish::ui
