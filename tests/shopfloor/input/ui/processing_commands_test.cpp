#include "shopfloor/input/ui/processing_commands.h"

#include "shopfloor/jobs/ui/job_command_ids.h"
#include "shopfloor/jobs/ui/job_feature.h"
#include "shopfloor/jobs/ui/job_window.h"
#include "shopfloor/shell/station.h"
#include "shopfloor/shell/ui/main_frame.h"
#include "support/folders.h"
#include "support/ui/windows.h"

#include <QTabWidget>

#include <gtest/gtest.h>

namespace shopfloor {
namespace {

TEST(ProcessingCommands, TheJobWindowOpensTheSheetOfItsCurrentDrawing)
{
    shell::Station station;
    shell::MainFrame frame{station};
    shell::Workspace& workspace = frame.GetWorkspace();
    InstallProcessingCommands(workspace);
    jobs::JobWindow& window = jobs::JobFeature::Of(workspace).GetCurrentJobView();
    records::Image* notes =
        window.GetJob().AddFile(test::WriteScratch("notes.txt", "A note to the shop\n").string());
    ASSERT_NE(notes, nullptr);
    window.GetJob().SetCurrent(*notes);

    for (const int command : {int{cmd::FormatSettings}, int{cmd::Properties}}) {
        bool shown = false;
        test::WhenModal([&](QWidget& sheet) {
            const auto& pages = test::Child<QTabWidget>(sheet, "pages");
            shown = pages.count() == 2 && pages.tabText(1) == "Text";
            test::Click(sheet, "ok");
        });
        window.Commands().Run(command);
        EXPECT_TRUE(shown) << command;
    }
    EXPECT_EQ(notes->ProcessingSettings.Text().FontSize, 36);
}

} // namespace
} // namespace shopfloor
