#include "shopfloor/input/ui/processing_commands.h"

#include "platform/ui/number_edit.h"

#include "shopfloor/jobs/ui/job_command_ids.h"
#include "shopfloor/jobs/ui/job_feature.h"
#include "shopfloor/jobs/ui/job_window.h"
#include "shopfloor/shell/station.h"
#include "shopfloor/shell/ui/main_frame.h"
#include "support/folders.h"
#include "support/ui/windows.h"

#include <QLineEdit>
#include <QRadioButton>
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

// The CAD page's scale reaches the other drawings of the job with their paper, as the grid fills
// its paper column.
TEST(ProcessingCommands, TheCadScaleIsGivenToTheOtherDrawings)
{
    shell::Station station;
    shell::MainFrame frame{station};
    shell::Workspace& workspace = frame.GetWorkspace();
    InstallProcessingCommands(workspace);
    jobs::JobWindow& window = jobs::JobFeature::Of(workspace).GetCurrentJobView();
    const std::string cad = "AC1015" + std::string(100, ' ');
    records::Image* plan = window.GetJob().AddFile(test::WriteScratch("plan.dwg", cad).string());
    records::Image* site = window.GetJob().AddFile(test::WriteScratch("site.dwg", cad).string());
    ASSERT_TRUE(plan && site);
    ASSERT_EQ(site->FileFormat, plan->FileFormat);
    window.GetJob().SetCurrent(*plan);

    test::WhenModal([&](QWidget& sheet) {
        QLineEdit* scale = test::Child<platform::ui::NumberEdit>(sheet, "scale").Line();
        scale->setText("1.25");
        emit scale->textEdited(scale->text());
        test::Click(sheet, "scaleToAll");
        test::Click(sheet, "ok");
    });
    window.Commands().Run(cmd::FormatSettings);
    EXPECT_EQ(site->ProcessingSettings.Cad().Scale, 125);
    EXPECT_EQ(site->PaperWidth, plan->PaperWidth);

    // What the CAD page holds on OK becomes the program's CAD defaults, and is saved.
    ASSERT_EQ(station.Values().Cad.Plot.PlotBy, records::PlotArea::Extents);
    test::WhenModal([&](QWidget& sheet) {
        test::Child<QRadioButton>(sheet, "plotArea1").click();
        test::Click(sheet, "ok");
    });
    window.Commands().Run(cmd::FormatSettings);
    EXPECT_EQ(station.Values().Cad.Plot.PlotBy, records::PlotArea::Limits);
    EXPECT_EQ(station.Config().Tree.GetSettingInt("FILE_PROCESSING/TARNIX/DEFAULTS/PLOTBY/PLOTBY"),
              1);
}

} // namespace
} // namespace shopfloor
