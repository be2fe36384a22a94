#include "platform/files.h"
#include "station/running_copy.h"
#include "support/shell.h"

#include <gmock/gmock.h>

namespace {

using test::Scratch;

TEST(Program, OpensTheJobOfAnAddedTicketAndDeliversIt)
{
    platform::CreateFolders(Scratch("queue"));
    platform::CopyFile(test::SourcePath("data/samples/elevation_scan.tif"), Scratch("a.tif"));
    test::WriteScratch("in/order.jt",
                       "BeginTicket\nBeginBlock a\nName a.tif\nDirectory ..\nEndBlock\n"
                       "BeginOutput\nIncludeBlock a\nEndOutput\nEndTicket\n");
    test::RunningCopy program;
    const auto answers = program.Send({R"([addfile("in/order.jt")])", R"([process("*")])",
                                       R"([sendjobtonetworkqueue("queue")])",
                                       R"([sendjobtonetworkqueue("absent")])"});
    EXPECT_EQ(program.Stop(), 0);

    ASSERT_EQ(answers.size(), 4u);
    EXPECT_EQ(answers[2], answers[0]);
    EXPECT_EQ(answers[3], answers[0]) << "its clients know no other end of a delivery";
    test::Shell("cmp a.tif queue/00000001/a.tif && test -s queue/00000001/order.JOB");
}

} // namespace
