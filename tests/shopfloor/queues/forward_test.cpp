// A queue in forward mode hands its jobs to the transfer program, and deletes each only once the
// program is done with it.
#include "platform/files.h"
#include "platform/station.h"
#include "platform/text.h"
#include "queue_rig.h"
#include "shopfloor/sending/job_sender.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <thread>

namespace shopfloor::queues {
namespace {

constexpr std::size_t Method = 0;

class Forwarding : public QueueRig {
protected:
    Forwarding()
    {
        Open(MakeQueue("fwd", {.Scan = true, .Forward = true}));
        // It tells which job it was given, and reads on until it may go.
        const auto program = WriteScratch("bin/modem", R"(#!/bin/sh
printf '%s\n' "$1" >> "$(dirname "$0")/given"
i=0
while [ ! -e "$(dirname "$0")/go" ] && [ $i -lt 600 ]; do sleep 0.1; i=$((i+1)); done
rm -f "$(dirname "$0")/go"
)");
        std::filesystem::permissions(program, std::filesystem::perms::owner_all);
        station.Values().Transfer.TransferMethodTable[Method] = {.Name = "Modem",
                                                                 .Program = program};
        context.Forward = [this](const std::string& path) {
            jobs::Job job(jobContext);
            job.Open(path);
            if (!sender.SendViaModemProgram(job, sending::SendCode::TransferProgram, 'C', Method))
                return QueueContext::Forwarded::NotSent;
            return programs.IsRunning(Method) ? QueueContext::Forwarded::Reading
                                              : QueueContext::Forwarded::Sent;
        };
        context.IsTransferRunning = [this] { return programs.AnyRunning(); };
    }

    void LetTheProgramEnd()
    {
        WriteScratch("bin/go", "");
        ASSERT_TRUE(programs.WaitForEnd(Method, std::chrono::seconds(60)));
    }

    /// Once the program has written as many lines; it runs by itself.
    static Names Given(std::size_t count)
    {
        const std::string given = Scratch("bin/given");
        for (int wait = 0; wait < 600; ++wait) {
            if (platform::FileExists(given) && platform::Lines(test::Slurp(given)).size() >= count)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return platform::FileExists(given) ? platform::Lines(test::Slurp(given)) : Names();
    }

    sending::TransferPrograms programs;
    sending::JobSender sender{station, programs};
};

TEST_F(Forwarding, EachJobIsDeletedOnlyAfterTheProgramHasEnded)
{
    SaveJob("fwd/00000001/first.JOB", {"a.plt"});
    SaveJob("fwd/00000002/second.JOB", {"b.plt"});
    Poll();
    ASSERT_EQ(queue->Jobs().size(), 2U);
    EXPECT_THAT(printed, IsEmpty());
    EXPECT_THAT(Given(1), ElementsAre(platform::TempFolder() + "/ZIP.LOG"));
    EXPECT_TRUE(platform::FolderExists(Scratch("fwd/00000001")));

    // While the program reads, the next job waits, and the first stays whole.
    Poll();
    EXPECT_EQ(Given(1).size(), 1U);
    EXPECT_TRUE(platform::FileExists(Scratch("fwd/00000001/a.plt")));

    LetTheProgramEnd();
    Poll(1);
    EXPECT_FALSE(platform::FolderExists(Scratch("fwd/00000001")));
    EXPECT_EQ(Given(2).size(), 2U);
    EXPECT_TRUE(platform::FolderExists(Scratch("fwd/00000002")));
    LetTheProgramEnd();
    Poll(1);
    EXPECT_FALSE(platform::FolderExists(Scratch("fwd/00000002")));
    EXPECT_THAT(queue->Jobs(), IsEmpty());
}

/// The archive that a drive gets is a job that another queue takes as it is, in a folder of its.
TEST_F(QueueRig, AJobSentToADriveIsPrintedByTheQueueThere)
{
    std::filesystem::create_directories(
        std::filesystem::path(platform::DriveFolder('E')).parent_path());
    std::filesystem::create_directories(Scratch("in/carried"));
    std::filesystem::create_directory_symlink(Scratch("in/carried"), platform::DriveFolder('E'));
    jobs::Job job(jobContext);
    job.AddFile(Plot("sent/north.plt"));
    job.AddFile(Plot("sent/south.plt"));
    job.Save(Scratch("sent/deck.job"));
    sending::TransferPrograms programs;
    ASSERT_TRUE(sending::JobSender(station, programs)
                    .SendViaModemProgram(job, sending::SendCode::OtherDrive, 'E', 0));
    EXPECT_EQ(test::Shell("unzip -tq '" + Scratch("in/carried/job.zip").string() +
                          "' >/dev/null && echo ok"),
              "ok\n");
    answer.reset();
    Poll(3);
    EXPECT_THAT(printed, ElementsAre("north.plt", "south.plt"));
    // The sheets came out as Group 4 files that another reader takes.
    const Names sheets = FilesIn("out");
    ASSERT_EQ(sheets.size(), 2U);
    for (const std::string& sheet : sheets) {
        EXPECT_THAT(test::Shell("tiffinfo '" + Scratch("out/" + sheet).string() + "' 2>&1"),
                    HasSubstr("CCITT Group 4"))
            << sheet;
    }
}

} // namespace
} // namespace shopfloor::queues
