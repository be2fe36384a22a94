#include "platform/files.h"
#include "platform/station.h"
#include "station/running_copy.h"
#include "support/shell.h"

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

} // namespace
