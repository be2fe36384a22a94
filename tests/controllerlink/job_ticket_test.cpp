#include "controllerlink/fold_parameters.h"
#include "controllerlink/job_ticket.h"
#include "platform/registry.h"
#include "support/folders.h"

#include <gmock/gmock.h>

namespace controllerlink {
namespace {

using records::ControllerHandoffBlock;
using records::FILE_ENTRY_STRUCT;
using testing::HasSubstr;

/// A banner, and a folded and punched drawing.
ControllerHandoffBlock TwoFiles()
{
    ControllerHandoffBlock job;
    auto& header = job.Header;
    header.JobCopies = 2;
    header.Collate = header.MetricUnits = header.LeadingStripOn = true;
    header.LeadingStripLength = 1000;
    header.AccountId = 42;
    header.UserId = 7;
    header.SetIdentifier = "SET";
    header.MediaSource = 12;
    header.CutMethod = 2;
    header.CutLength = 20;

    FILE_ENTRY_STRUCT& banner = job.Files.emplace_back();
    banner.Copies = -1;
    banner.TrailingStripGiven = true;
    banner.TrailingStripLength = 2000;

    FILE_ENTRY_STRUCT& drawing = job.Files.emplace_back();
    drawing.Copies = 3;
    drawing.FoldOn = drawing.FoldMethod = drawing.FoldOrientation = 1;
    drawing.FoldEdgeGiven = drawing.PacketSizeGiven = drawing.Punch = true;
    drawing.FoldEdge = 300;
    drawing.FoldWidth = 7480;
    drawing.FoldLength = 11693;
    drawing.Deposit = 61;
    drawing.MediaType = 5;
    drawing.MediaSize = 16;
    drawing.ShiftCode = 7;
    drawing.Length = drawing.Width = 9000;
    return job;
}

TEST(JobTicket, NewerDialectWordForWord)
{
    EXPECT_EQ(
        ComposeTicket(TwoFiles(), R"(C:\JOBS\A.JOB)", {}),
        "*WuqJobBegin\nBeginTicket 2.0\n\n"
        "JobName \"C:\\\\JOBS\\\\A.JOB\"\nJobCopies 2\nJobCollate  on\n"
        "AccountId 42" +
            std::string(198, '.') +
            "SET\nUserId 7\n\n"
            "  BeginBlock 1\n    InputSegment 1\n    InputEmulation auto\n    EndBlock\n\n"
            "  BeginBlock 2\n    InputSegment 2\n    InputEmulation auto\n    EndBlock\n\n"
            "  BeginOutput\n    IncludeBlock 1\n    MediaType paper\n    MediaSource auto\n"
            "    AddStrip leading 25 mm trailing 51 mm\n    MediaFeed size any\n"
            "    MediaDeposit auto\n    CutMethod  508 mm\n    AdjustRotate off\n    Fold off\n"
            "  EndOutput\n\n"
            "  BeginOutput\n    IncludeBlock 2\n    Copies 3\n    MediaType paper weight 110 gm2\n"
            "    MediaSource tray 2\n    MediaSize 30inch\n    AddStrip leading 25 mm trailing 0\n"
            "    AdjustShift lowerleft \n    MediaDeposit belt 2\n    CutMethod  508 mm\n"
            "    AdjustRotate auto \n    Rotate 270\n"
            "    Fold method kjelmar size 190 297 mm orientation portrait edge 15 mm\n"
            "    Punch on\n  EndOutput\n\n\nEndTicket\n");
}

TEST(JobTicket, OlderDialectInInchesWithTheSitesFragments)
{
    constexpr auto Machine = platform::RegistryRoot::LocalMachine;
    platform::RegistryKey(Machine, R"(SOFTWARE\Wuq\WZX\PLOVIDESK)")
        .WriteDword("WJTHeaderVersion", 0x10033);
    platform::RegistryKey(Machine, R"(SOFTWARE\Varnlow\Sarnet\Install)")
        .WriteString("DefaultDir", test::Scratch().string());
    test::WriteScratch("EndTicket.WJT", "Site \r\nline\r\n");
    ControllerHandoffBlock job = TwoFiles();
    job.Header.MetricUnits = job.Header.LeadingStripOn = false;
    job.Files[1].Deposit = 1;
    job.Files[1].FoldEdge = 2000;

    const std::string ticket = ComposeTicket(job, "A", TicketSettings::OfStation());
    EXPECT_THAT(ticket, HasSubstr("leading 0  trailing 2.00 inch\n"));
    EXPECT_THAT(ticket, HasSubstr("    Rotate 0\n    AdjustRotate off\n    Fold off\n"));
    EXPECT_THAT(ticket,
                testing::EndsWith(
                    "    AdjustShift upperright\n    MediaDeposit auto\n    CutMethod  20.00 inch\n"
                    "    AdjustRotate auto\n"
                    "    Fold method kjelmar size 7.48 11.69 inch orientation portrait edge 1.18 "
                    "inch type first\n"
                    "  EndOutput\n\nSite line\n\nEndTicket\n"));
}

TEST(JobTicket, AJobNameCannotAddLines)
{
    EXPECT_THAT(ComposeTicket(TwoFiles(), "a\"\nJobCopies 999\r", {}),
                HasSubstr("JobName \"a' JobCopies 999 \"\nJobCopies 2\n"));
}

TEST(JobTicket, FoldParametersFollowMethodSizeAndWidestRoll)
{
    records::ZkpControllerStatus status;
    status.FeedCount = 1;
    status.Feeds[0].MediaType = 1300;
    status.Feeds[0].MediaSize = 1231; // 9354 wide
    const struct {
        int method, width, length;
        FoldParameters expected;
    } cases[] = {
        {CustomerFold, 9355, 9000, {false, 180}}, {CustomerFold, 4800, 4800, {false, 180}},
        {CustomerFold, 4800, 4801, {true, 270}},  {AfnorFold, 9355, 9000, {false, 0}},
        {AfnorFold, 4801, 20000, {true, 90}},     {AfnorFold, 4800, 4800, {false, 180}},
        {AfnorFold, 4800, 18899, {false, 90}},    {AfnorFold, 4800, 18898, {true, 90}},
        {StandardFold, 9355, 9000, {false, 0}},   {StandardFold, 4800, 4800, {false, 90}},
        {StandardFold, 9354, 4800, {true, 90}},
    };
    for (const auto& [method, width, length, expected] : cases) {
        FILE_ENTRY_STRUCT file;
        file.FoldMethod = method;
        file.Width = width;
        file.Length = length;
        EXPECT_EQ(Determine_WJT_Folding_Parameters(file, &status), expected)
            << method << ' ' << width << ' ' << length;
    }
}

} // namespace
} // namespace controllerlink
