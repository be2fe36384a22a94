#include "ledgerdb/client/period.h"
#include "platform/files.h"
#include "platform/station.h"
#include "station/running_copy.h"
#include "station/running_host.h"
#include "support/sqlite.h"

#include <gmock/gmock.h>

namespace {

TEST(Program, PrintsAPlotAndAPdfToRasterFilesWhenAskedRemotely)
{
    platform::ReplaceFile(platform::WindowsFolder() + "/Job.ini",
                          "[PLOTTER]\r\nCalsOutMode=2\r\nFileFormat=1\r\nCalsOutResolution=50\r\n"
                          "CalsOutDirectory=" +
                              test::Scratch("out").string() + "\r\n");
    test::RunningCopy copy({test::SourcePath("data/samples/floor_plan.plt"),
                            test::SourcePath("data/samples/flange.pdf")});
    copy.Send({R"([printgroup4("")])"});
    EXPECT_EQ(copy.Stop(), 0);
    EXPECT_EQ(test::Shell("identify -quiet -format '%C %x %[fx:mean < 1]\\n' out/*"),
              "Group4 50 1\nGroup4 50 1\n");
}

TEST(Program, ANewStationPrintsOnItsPlotterAndAccountsEachSheetOnceWithOrWithoutTheHost)
{
    platform::ReplaceFile(platform::WindowsFolder() + "/Job.ini",
                          "[JOB]\r\nLogging=Yes\r\nODBCLogging=Yes\r\nWuqLogging=Yes\r\n"
                          "[PLOTTER]\r\nSets=2\r\n");
    const std::string list = platform::StationFolder() + "/sheets/sheets.txt";
    const auto sheets = [&] {
        return platform::FileExists(list) ? test::Shell("cut -f3,5 '" + list + "' | sed 's|/.*/||'")
                                          : "";
    };
    const auto billed = [] {
        return test::Sql(ledgerdb::CurrentPeriodFile(),
                         "select sum(PaperPrints) from AccountingInformation");
    };
    // Each sheet is booked under the customer's file: the plot, and the PDF of the page.
    const auto documents = [] {
        return test::Sql(ledgerdb::CurrentPeriodFile(),
                         "select Filename, count(*) from ExtendedAccounting group by Filename");
    };
    const std::string plan = test::SourcePath("data/samples/floor_plan.plt").string();
    const std::string pdf = test::SourcePath("data/samples/flange.pdf").string();
    const platform::Process device({test::BinaryPath("PlotterSim")});
    ASSERT_TRUE(test::Eventually([&] { return !device.Output().empty(); }));
    test::RunningCopy copy({test::SourcePath("data/samples/floor_plan.plt"),
                            test::SourcePath("data/samples/flange.pdf")});

    // Sent directly, the set goes once, and the plotter repeats it.
    copy.Send({R"([printnormal("")])"});
    EXPECT_EQ(sheets(), "copies 2\tfloor_plan.JUV\ncopies 1\tflange_P1.TIF\n");
    EXPECT_EQ(billed(), "4");
    EXPECT_EQ(documents(), pdf + "|2\n" + plan + "|2");

    platform::RemoveFile(list);
    platform::Process host = test::StartHost({});
    copy.Send({R"([printnormal("")])", R"([closejob("")])"});
    EXPECT_EQ(copy.Stop(), 0);
    const std::string set = "copies 1\tfloor_plan.JUV\ncopies 1\tflange_P1.TIF\n";
    EXPECT_TRUE(test::Eventually([&] { return sheets().size() >= 2 * set.size(); }));
    host.Terminate(std::chrono::minutes(2));
    EXPECT_EQ(host.Wait(), 0);
    EXPECT_EQ(sheets(), set + set);
    EXPECT_EQ(billed(), "8");
    EXPECT_EQ(documents(), pdf + "|4\n" + plan + "|4");
}

} // namespace
