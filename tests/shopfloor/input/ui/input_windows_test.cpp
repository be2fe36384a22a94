#include "shopfloor/input/ui/input_windows.h"

#include "platform/station.h"
#include "platform/ui/progress_window.h"
#include "shopfloor/input/cad/dwg_libraries.h"
#include "shopfloor/input/input_processor.h"
#include "shopfloor/shell/station.h"
#include "shopfloor/shell/ui/workspace.h"
#include "support/folders.h"
#include "support/ui/windows.h"

#include <QApplication>
#include <QTextBrowser>
#include <QTimer>

#include <gtest/gtest.h>

namespace shopfloor {
namespace {

class InputWindows : public testing::Test {
protected:
    InputWindows() { InstallInputWindows(workspace); }

    shell::Station station;
    shell::Workspace workspace{station};
};

TEST_F(InputWindows, TheCancelButtonEndsGhostscript)
{
    records::Image drawing;
    drawing.FileName = test::WriteScratch("endless.ps", "%!PS\n{} loop" + std::string(100, ' '));
    drawing.Visible = true;
    station.Input().DetectImageFile(drawing);

    QTimer poll;
    poll.callOnTimeout([&] {
        if (QWidget* window = QApplication::activeModalWidget()) {
            EXPECT_TRUE(station.LongOperations().Any());
            test::Snapshot(*window, "postscript_progress");
            test::Click(*window, "cancel");
        }
    });
    poll.start(10);
    records::Image* converted = &drawing;
    EXPECT_TRUE(station.Input().ConvertImage(converted).cancelled);
    EXPECT_FALSE(station.LongOperations().Any());
}

TEST_F(InputWindows, ACadConversionGoesOnQuietlyWithItsWindowPutAway)
{
    const auto progress = station.Input().Hooks().watch({ConversionKind::Dwg, "/jobs/plan.dwg"});
    const platform::ProgressState half = {.item = "50%", .itemDone = 50, .itemSize = 100};
    while (!QApplication::activeModalWidget())
        ASSERT_TRUE(progress->Report(half));
    QWidget& window = *QApplication::activeModalWidget();
    test::Snapshot(window, "dwg_progress");

    test::Click(window, "quiet");
    EXPECT_TRUE(progress->Report(half));
    EXPECT_TRUE(window.isHidden());
    EXPECT_TRUE(station.Input().Dwg().Flags().quiet);
}

TEST_F(InputWindows, TheHelpPageComesWithTheProgram)
{
    test::WhenModal([](QWidget& window) {
        test::Snapshot(window, "ghostscript_help");
        EXPECT_TRUE(
            test::Child<QTextBrowser>(window, "page").toPlainText().contains("Ghostscript"));
    });
    station.Input().Hooks().showHelpPage(platform::ProgramFolder() + "/ghostscript.html",
                                         "Converter");
}

} // namespace
} // namespace shopfloor
