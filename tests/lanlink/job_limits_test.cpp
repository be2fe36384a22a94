// What a sender on the LAN may take of a station: open jobs, files, bytes, the disk's reserve, and
// which folders take jobs at all.
#include "fixtures.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/text.h"

#include "jobfolders/job_folder.h"
#include "lanlink/transfer_request.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <future>
#include <thread>

namespace lanlink::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* SharedFolder = R"(C:\queues\plots)";

int OpenDescriptors()
{
    return static_cast<int>(std::distance(fs::directory_iterator("/proc/self/fd"), {}));
}

class Limits : public ::testing::Test {
protected:
    Limits()
    {
        server.link->SetQueueInformation(Queue("Plots", SharedFolder), 1);
        queue = platform::ResolvePath(SharedFolder);
        platform::CreateFolders(queue);
    }

    std::string Say(std::uint8_t sender, const std::string& request, std::string_view data = {})
    {
        return Speak(server.address, TransferPort, LoopbackAddress(sender), request, data);
    }

    /// A new job from `sender` with one file; its number, or 0 when refused.
    int Open(std::uint8_t sender, std::string_view data = "IN;")
    {
        const std::string reply =
            Say(sender, fmt::format("LOCK|-1|a.plt|{}|{}\n", data.size(), SharedFolder), data);
        return ReplyJobNumber(reply).value_or(0);
    }

    std::string Line(std::string_view command, int job, std::string_view name, std::size_t size)
    {
        return fmt::format("{}|{:08}|{}|{}|{}\n", command, job, name, size, SharedFolder);
    }

    fs::path JobFolder(int job) const { return fs::path(queue) / jobfolders::JobFolderName(job); }

    Station server{"server", 1};
    std::string queue;
};

TEST_F(Limits, OpenJobsAreBoundedForEachSenderAndInAllAndHoldNoDescriptor)
{
    JobLimits limits;
    limits.jobsPerSender = 4;
    limits.jobsInAll = 6;
    server.link->Jobs().SetLimits(limits);
    std::vector<int> jobs{Open(2)};
    const int before = OpenDescriptors();
    for (int i = 1; i < 4; ++i)
        jobs.push_back(Open(2));
    EXPECT_TRUE(std::ranges::all_of(jobs, [](int job) { return job >= 2; }));
    EXPECT_LE(OpenDescriptors(), before + 1); // the log may be open a moment

    const std::string over = fmt::format("LOCK|-1|a.plt|3|{}\n", SharedFolder);
    const std::string refused = Say(2, over, "IN;");
    EXPECT_FALSE(refused.starts_with("OK ")) << refused;
    EXPECT_NE(refused.find(platform::Trim(over)), std::string::npos) << refused;
    EXPECT_GE(Open(3), 2);
    EXPECT_GE(Open(3), 2);
    EXPECT_EQ(std::distance(fs::directory_iterator(queue), {}), 1 + 6); // the counter and six jobs

    // All are taken by jobs whose senders may still send into them: a newcomer is refused, in
    // words, and nothing of the others' goes.
    const std::size_t logStart = ::test::Slurp(platform::LogPath()).size();
    EXPECT_EQ(Open(4), 0);
    EXPECT_TRUE(std::ranges::all_of(jobs, [&](int job) { return fs::exists(JobFolder(job)); }));
    EXPECT_EQ(std::distance(fs::directory_iterator(queue), {}), 1 + 6);
    const std::string log = ::test::Slurp(platform::LogPath()).substr(logStart);
    EXPECT_NE(log.find("6 jobs are open already"), std::string::npos) << log;

    // A job that is closed makes room for another.
    EXPECT_EQ(ReplyJobNumber(Say(2, Line("UNLOCK", jobs[0], "z.plt", 3), "IN;")), jobs[0]);
    EXPECT_FALSE(jobfolders::IsLocked(JobFolder(jobs[0])));
    EXPECT_GE(Open(4), 2);
}

TEST_F(Limits, JobsWhoseSendsBrokeOffBeforeAnythingArrivedWholeGiveWayToTheirSendersNextJob)
{
    // The first file of each job breaks off after its OK, and its sender may never have learned
    // the job's number. A sender of its own for each case: the log summarises the jobs of one
    // sender removed before they were whole.
    std::uint8_t who = 2;
    const auto broken = [&] {
        return ReplyJobNumber(
                   Say(who, fmt::format("LOCK|-1|a.plt|100|{}\n", SharedFolder), "only ten"))
            .value_or(0);
    };
    // Bounded by what one sender may hold, and by what the station takes in all.
    for (const auto& [perSender, inAll] : {std::pair<std::size_t, std::size_t>{3, 64}, {16, 3}}) {
        SCOPED_TRACE(fmt::format("MaxJobs {}, MaxJobsAll {}", perSender, inAll));
        ++who;
        JobLimits limits;
        limits.jobsPerSender = perSender;
        limits.jobsInAll = inAll;
        server.link->Jobs().SetLimits(limits);
        const int mended = broken();
        ASSERT_GE(mended, 2);
        // Another file of it arrives whole: its sender has its number, and it does not give way.
        ASSERT_TRUE(Say(who, Line("START", mended, "b.plt", 3), "IN;").starts_with("OK "));
        const int lost = broken();
        const int alsoLost = broken();
        ASSERT_GE(alsoLost, 2);

        const std::size_t logStart = ::test::Slurp(platform::LogPath()).size();
        const int next = Open(who);
        EXPECT_GE(next, 2);
        EXPECT_FALSE(fs::exists(JobFolder(lost)));
        EXPECT_TRUE(fs::exists(JobFolder(alsoLost)));
        const std::string log = ::test::Slurp(platform::LogPath()).substr(logStart);
        EXPECT_NE(log.find(fmt::format("{} from {} was removed", JobFolder(lost).string(),
                                       LoopbackAddress(who).Dotted())),
                  std::string::npos)
            << log;
        EXPECT_NE(log.find("nothing had arrived whole, and a file of it broke off"),
                  std::string::npos)
            << log;
        const int another = Open(who);
        EXPECT_GE(another, 2);
        EXPECT_FALSE(fs::exists(JobFolder(alsoLost)));
        // Then the one of which a file arrived whole, since its broken file never came again: its
        // sender sent the job anew.
        const int third = Open(who);
        EXPECT_GE(third, 2);
        EXPECT_FALSE(fs::exists(JobFolder(mended)));
        // Its jobs that it can finish count against the bounds as ever.
        EXPECT_EQ(Open(who), 0);
        for (const int job : {next, another, third}) {
            EXPECT_TRUE(jobfolders::IsLocked(JobFolder(job)));
            Say(who, fmt::format("DELETE|{:08}|0|0|{}\n", job, SharedFolder));
        }
    }
}

TEST_F(Limits, TheOpenJobsOfASenderHoldOnlySoManyFilesAndBytes)
{
    JobLimits limits;
    limits.filesPerSender = 3;
    limits.bytesPerSender = 1000;
    server.link->Jobs().SetLimits(limits);
    const int job = Open(2);
    ASSERT_GE(job, 2);
    EXPECT_TRUE(Say(2, Line("START", job, "b.plt", 3), "IN;").starts_with("OK "));
    EXPECT_FALSE(Say(2, Line("START", job, "big.plt", 998), "IN;").starts_with("OK "));
    // What it announced is not all: what arrives counts too.
    EXPECT_TRUE(
        Say(2, Line("START", job, "lies.plt", 3), std::string(2000, 'x')).starts_with("OK "));
    EXPECT_TRUE(Eventually([&] {
        return platform::Lines(::test::Slurp(platform::LogPath())).back().find("lies.plt") !=
               std::string::npos;
    }));
    EXPECT_FALSE(fs::exists(JobFolder(job) / "lies.plt"));
    // A file that broke off holds nothing of the share: the file and the bytes it announced are
    // free again.
    EXPECT_TRUE(Say(2, Line("START", job, "cut.plt", 900), "only ten").starts_with("OK "));
    EXPECT_TRUE(Say(2, Line("START", job, "c.plt", 900), std::string(900, 'x')).starts_with("OK "));
    EXPECT_EQ(fs::file_size(JobFolder(job) / "c.plt"), 900u);
    EXPECT_FALSE(Say(2, Line("START", job, "d.plt", 3), "IN;").starts_with("OK ")); // a fourth
    // Another sender has a share of its own.
    const int other = Open(3);
    ASSERT_GE(other, 2);
    // A file sent again under its name replaces the one before: only the newest counts, in files
    // and in bytes.
    for (int time = 0; time < 3; ++time)
        EXPECT_TRUE(
            Say(3, Line("START", other, "b.plt", 400), std::string(400, 'x')).starts_with("OK "))
            << time;
    // What it holds still counts to the byte and the file.
    EXPECT_FALSE(
        Say(3, Line("START", other, "c.plt", 598), std::string(598, 'x')).starts_with("OK "));
    EXPECT_TRUE(
        Say(3, Line("START", other, "c.plt", 597), std::string(597, 'x')).starts_with("OK "));
    EXPECT_FALSE(Say(3, Line("START", other, "d.plt", 0), "").starts_with("OK "));
}

TEST_F(Limits, AJobAgesOnlyWhileNothingOfItArrives)
{
    // Each file that its sender begins gives the job its whole patience again.
    const int job = Open(2);
    ASSERT_GE(job, 2);
    const auto age = [&](int cycles) {
        for (int cycle = 0; cycle < cycles; ++cycle)
            server.link->Jobs().Age();
    };
    age(LockPatience::Cycles - 1);
    ASSERT_TRUE(Say(2, Line("START", job, "b.plt", 3), "IN;").starts_with("OK "));
    age(LockPatience::Cycles - 1);
    EXPECT_TRUE(jobfolders::IsLocked(JobFolder(job)));
    age(1);
    EXPECT_FALSE(fs::exists(JobFolder(job))); // never printed in part

    // A file on its way for longer than the whole patience, as over a slow link, holds the job,
    // which then closes whole.
    const int slow = Open(2);
    ASSERT_GE(slow, 2);
    auto arriving =
        platform::TcpSocket::Connect(server.address.Dotted(), TransferPort, std::chrono::seconds(5),
                                     0, LoopbackAddress(2).Dotted());
    arriving.Send(Line("START", slow, "slow.plt", 6));
    std::array<std::uint8_t, 100> reply{};
    ASSERT_GT(arriving.Receive(reply), 0u);
    arriving.Send("IN;");
    age(3 * LockPatience::Cycles);
    arriving.Send("PU;");
    arriving.FinishSending();
    EXPECT_EQ(arriving.Receive(reply), 0u);
    age(LockPatience::Cycles - 1);
    EXPECT_EQ(ReplyJobNumber(Say(2, Line("UNLOCK", slow, "last.plt", 3), "IN;")), slow);
    EXPECT_FALSE(jobfolders::IsLocked(JobFolder(slow)));
    EXPECT_EQ(::test::Slurp(JobFolder(slow) / "slow.plt"), "IN;PU;");
}

TEST_F(Limits, AJobDroppedWhileAFileOfItArrivesStaysLockedUntilThatFileEnds)
{
    const int job = Open(2);
    ASSERT_GE(job, 2);
    auto arriving =
        platform::TcpSocket::Connect(server.address.Dotted(), TransferPort, std::chrono::seconds(5),
                                     0, LoopbackAddress(2).Dotted());
    arriving.Send(Line("START", job, "big.plt", 100));
    std::array<std::uint8_t, 100> reply{};
    ASSERT_GT(arriving.Receive(reply), 0u);
    // Its sender drops the job while the file is on its way: removed beneath that file, the folder
    // could take it unlocked. The job takes nothing more meanwhile.
    EXPECT_EQ(Say(2, fmt::format("DELETE|{:08}|0|0|{}\n", job, SharedFolder)), "");
    EXPECT_TRUE(jobfolders::IsLocked(JobFolder(job)));
    EXPECT_FALSE(Say(2, Line("START", job, "c.plt", 3), "IN;").starts_with("OK "));
    EXPECT_FALSE(Say(2, Line("UNLOCK", job, "d.plt", 3), "IN;").starts_with("OK "));
    EXPECT_FALSE(
        server.link->Jobs().HoldsFor(JobFolder(job).string(), LoopbackAddress(2).Dotted()));
    // The file ends at its next piece, though it would be whole, and the folder goes with it.
    platform::Guarded([&] {
        arriving.Send(std::string(100, 'x'));
        arriving.FinishSending();
    });
    EXPECT_EQ(platform::Guarded<std::size_t>(0, [&] { return arriving.Receive(reply); }), 0u);
    EXPECT_TRUE(Eventually([&] { return !fs::exists(JobFolder(job)); }));
    EXPECT_FALSE(server.link->Jobs().Holds(JobFolder(job).string()));
    std::string broke;
    (void)Eventually([&] {
        for (const auto& line : platform::Lines(::test::Slurp(platform::LogPath())))
            if (line.find("big.plt") != std::string::npos &&
                line.find("broke off") != std::string::npos)
                broke = line;
        return !broke.empty();
    });
    EXPECT_NE(broke.find("its job is gone already"), std::string::npos) << broke;
    EXPECT_EQ(broke.find("stays locked"), std::string::npos) << broke;
    EXPECT_NE(::test::Slurp(platform::LogPath())
                  .find(fmt::format("{} was removed, as its sender {} asked",
                                    JobFolder(job).string(), LoopbackAddress(2).Dotted())),
              std::string::npos);
}

// A sender that goes before the OK of its LOCK never learns the number of the job that the LOCK
// may have opened: that job costs it no lasting slot, whether its connection closed or reset.
TEST_F(Limits, ASenderGoneBeforeTheAnswerToItsLockHoldsNoJobOpen)
{
    JobLimits limits;
    limits.jobsPerSender = 2;
    server.link->Jobs().SetLimits(limits);
    for (const bool reset : {false, true}) {
        SCOPED_TRACE(reset ? "reset" : "closed");
        for (int attempt = 0; attempt < 3; ++attempt) {
            auto gone = platform::TcpSocket::Connect(server.address.Dotted(), TransferPort,
                                                     std::chrono::seconds(5), 0,
                                                     LoopbackAddress(2).Dotted());
            gone.Send(fmt::format("LOCK|-1|a.plt|100|{}\n", SharedFolder));
            gone.ResetOnClose(reset);
        }
        // Once the server has seen them go.
        std::vector<int> jobs{0, 0};
        for (int& job : jobs)
            EXPECT_TRUE(Eventually([&] { return (job = Open(2)) >= 2; }));
        EXPECT_EQ(Open(2), 0); // its jobs that it can finish count as ever
        for (const int job : jobs)
            Say(2, fmt::format("DELETE|{:08}|0|0|{}\n", job, SharedFolder));
    }
}

TEST_F(Limits, TheLastFileClosesTheJobOnlyOnceItsOtherFilesHaveArrived)
{
    const int job = Open(2);
    ASSERT_GE(job, 2);
    auto start =
        platform::TcpSocket::Connect(server.address.Dotted(), TransferPort, std::chrono::seconds(5),
                                     0, LoopbackAddress(2).Dotted());
    start.Send(Line("START", job, "slow.plt", 6));
    std::array<std::uint8_t, 100> reply{};
    ASSERT_GT(start.Receive(reply), 0u);
    start.Send("IN;");
    auto unlock = std::async(std::launch::async,
                             [&] { return Say(2, Line("UNLOCK", job, "last.plt", 3), "IN;"); });
    // Once the server has it, it waits, and meanwhile the job takes no other file, nor another
    // last one, so that the wait ends with the files under way.
    EXPECT_TRUE(Eventually(
        [&] { return !Say(2, Line("START", job, "before.plt", 3), "IN;").starts_with("OK "); }));
    EXPECT_EQ(unlock.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout);
    EXPECT_FALSE(Say(2, Line("START", job, "late.plt", 3), "IN;").starts_with("OK "));
    EXPECT_FALSE(Say(2, Line("UNLOCK", job, "other.plt", 3), "IN;").starts_with("OK "));
    start.Send("PU;");
    start.FinishSending();
    EXPECT_EQ(start.Receive(reply), 0u);
    EXPECT_TRUE(unlock.get().starts_with("OK "));
    EXPECT_FALSE(jobfolders::IsLocked(JobFolder(job)));
    EXPECT_EQ(::test::Slurp(JobFolder(job) / "slow.plt"), "IN;PU;");
    EXPECT_EQ(::test::Slurp(JobFolder(job) / "last.plt"), "IN;");
    EXPECT_FALSE(fs::exists(JobFolder(job) / "late.plt"));
    EXPECT_FALSE(fs::exists(JobFolder(job) / "other.plt"));
}

// A file kept on its way by a byte now and then holds its job; the last file waits for it only
// while its own connection lives, so that a sender that gives up waiting takes its thread back.
TEST_F(Limits, ALastFileWaitsForTheOthersOnlyWhileItsConnectionLives)
{
    enum class End { Finished, Closed, Reset };
    for (const End end : {End::Finished, End::Closed, End::Reset}) {
        SCOPED_TRACE(static_cast<int>(end));
        const int job = Open(2);
        ASSERT_GE(job, 2);
        const auto connect = [&] {
            return platform::TcpSocket::Connect(server.address.Dotted(), TransferPort,
                                                std::chrono::seconds(5), 0,
                                                LoopbackAddress(2).Dotted());
        };
        auto trickle = connect();
        trickle.Send(Line("START", job, "slow.plt", 6));
        std::array<std::uint8_t, 100> reply{};
        ASSERT_GT(trickle.Receive(reply), 0u);
        trickle.Send("IN;");
        const std::size_t logStart = ::test::Slurp(platform::LogPath()).size();
        {
            auto unlock = connect();
            unlock.Send(Line("UNLOCK", job, "last.plt", 3));
            // It waits: meanwhile the job takes no other file.
            EXPECT_TRUE(Eventually([&] {
                return !Say(2, Line("START", job, "late.plt", 3), "IN;").starts_with("OK ");
            }));
            if (end == End::Finished) {
                // Its sender closes its side before sending the file: it never comes, and the
                // server ends the connection, answering nothing.
                unlock.FinishSending();
                EXPECT_TRUE(unlock.WaitReadable(std::chrono::seconds(30)));
                EXPECT_EQ(platform::Guarded<std::size_t>(1, [&] { return unlock.Receive(reply); }),
                          0u);
            }
            unlock.ResetOnClose(end == End::Reset);
        }
        // Its thread returns while the other file still trickles.
        const auto logged = [&](std::string_view part) {
            return ::test::Slurp(platform::LogPath()).find(part, logStart) != std::string::npos;
        };
        EXPECT_TRUE(Eventually([&] {
            return logged("The transfer of last.plt from ") &&
                   logged("broke off at 0 of 3 bytes (its connection ended while it waited for the "
                          "other files of its job). The file was not kept; the job stays locked");
        }));
        trickle.Send("PU;");
        trickle.FinishSending();
        EXPECT_EQ(trickle.Receive(reply), 0u);

        // The job stays locked, as one whose last file broke off: another last file leaves it so,
        // and only that file, sent again, closes it.
        EXPECT_TRUE(jobfolders::IsLocked(JobFolder(job)));
        EXPECT_FALSE(Say(2, Line("UNLOCK", job, "other.plt", 3), "IN;").starts_with("OK "));
        EXPECT_TRUE(jobfolders::IsLocked(JobFolder(job)));
        EXPECT_EQ(ReplyJobNumber(Say(2, Line("UNLOCK", job, "last.plt", 3), "PD;")), job);
        EXPECT_FALSE(jobfolders::IsLocked(JobFolder(job)));
        EXPECT_EQ(::test::Slurp(JobFolder(job) / "slow.plt"), "IN;PU;");
        EXPECT_EQ(::test::Slurp(JobFolder(job) / "last.plt"), "PD;");
    }
}

TEST_F(Limits, AJobIsClosedOnlyOnceEachFileThatBrokeOffHasComeAgainWhole)
{
    const int job = Open(2);
    ASSERT_GE(job, 2);
    const fs::path log = platform::LogPath();
    const auto logged = [&](std::string_view part) {
        return ::test::Slurp(log).find(part) != std::string::npos;
    };
    // Two files break off, one as a last file, one as a START; a third arrives whole.
    EXPECT_TRUE(Say(2, Line("UNLOCK", job, "c.plt", 100), "only ten c").starts_with("OK "));
    EXPECT_TRUE(Say(2, Line("START", job, "b.plt", 100), "only ten b").starts_with("OK "));
    EXPECT_TRUE(Say(2, Line("START", job, "d.plt", 3), "IN;").starts_with("OK "));

    // Closing with another last file, or with one of the two again, leaves the other missing.
    for (const std::string_view last : {"e.plt", "C.PLT"}) {
        const std::string unlock = Line("UNLOCK", job, last, 3);
        const std::string refused = Say(2, unlock, "IN;");
        EXPECT_FALSE(refused.starts_with("OK ")) << last;
        EXPECT_NE(refused.find(platform::Trim(unlock)), std::string::npos) << refused;
        EXPECT_EQ(refused.find("b.plt"), std::string::npos) << refused; // the log says why
        EXPECT_TRUE(jobfolders::IsLocked(JobFolder(job))) << last;
        EXPECT_TRUE(
            server.link->Jobs().HoldsFor(JobFolder(job).string(), LoopbackAddress(2).Dotted()));
    }
    EXPECT_TRUE(Eventually([&] { return logged("the file b.plt of "); }));
    EXPECT_FALSE(fs::exists(JobFolder(job) / "e.plt"));

    // Sent again whole, each makes up for its break: the last of them closes the job.
    EXPECT_TRUE(Say(2, Line("START", job, "b.plt", 3), "PU;").starts_with("OK "));
    EXPECT_EQ(ReplyJobNumber(Say(2, Line("UNLOCK", job, "c.plt", 3), "PD;")), job);
    EXPECT_FALSE(jobfolders::IsLocked(JobFolder(job)));
    EXPECT_EQ(::test::Slurp(JobFolder(job) / "b.plt"), "PU;");
    EXPECT_EQ(::test::Slurp(JobFolder(job) / "c.plt"), "PD;");
    EXPECT_EQ(::test::Slurp(JobFolder(job) / "d.plt"), "IN;");
}

TEST_F(Limits, WhatTheQueueNeverPrintsOrMovesIsNotTaken)
{
    for (const std::string name : {".fill", ".x.plt"}) {
        const std::string reply =
            Say(2, fmt::format("LOCK|-1|{}|3|{}\n", name, SharedFolder), "abc");
        EXPECT_FALSE(reply.starts_with("OK ")) << name;
    }
    const int job = Open(2);
    EXPECT_FALSE(Say(2, Line("UNLOCK", job, ".fill2", 3), "abc").starts_with("OK "));
    EXPECT_TRUE(jobfolders::IsLocked(JobFolder(job)));
}

TEST(LimitsAlone, TheBoundsOfTheSettingsFileAreTheServers)
{
    Station server{"bounded", 1,
                   "MaxJobs=2\nMaxJobsAll=5\nMaxJobFiles=7\nMaxJobMB=11\nReserveMB=13\n"};
    const JobLimits limits = server.link->Jobs().Limits();
    EXPECT_EQ(limits.jobsPerSender, 2u);
    EXPECT_EQ(limits.jobsInAll, 5u);
    EXPECT_EQ(limits.filesPerSender, 7u);
    EXPECT_EQ(limits.bytesPerSender, 11 * JobLimits::Megabyte);
    EXPECT_EQ(limits.reserveBytes, 13 * JobLimits::Megabyte);

    server.link->SetQueueInformation(Queue("Plots", SharedFolder), 1);
    const std::string lock = fmt::format("LOCK|-1|a.plt|3|{}\n", SharedFolder);
    for (int job = 0; job < 2; ++job)
        EXPECT_TRUE(Speak(server.address, TransferPort, LoopbackAddress(2), lock, "IN;")
                        .starts_with("OK "));
    EXPECT_FALSE(
        Speak(server.address, TransferPort, LoopbackAddress(2), lock, "IN;").starts_with("OK "));
    EXPECT_NE(::test::Slurp(platform::LogPath()).find("as many as one sender may (MaxJobs"),
              std::string::npos);
}

TEST_F(Limits, ARefusalTellsTheSenderNothingOfTheStationsOwn)
{
    // The counter cannot be opened: the job folder cannot be made.
    platform::CreateFolders(platform::JoinPath(queue, std::string(jobfolders::CounterFileName)));
    const std::string line = fmt::format("LOCK|-1|a.plt|3|{}", SharedFolder);
    const std::string reply = Say(2, line + "\n", "IN;");
    EXPECT_FALSE(reply.starts_with("OK "));
    EXPECT_NE(reply.find(line), std::string::npos) << reply;
    EXPECT_EQ(reply.find(server.folder), std::string::npos) << reply;
    EXPECT_EQ(reply.find(queue), std::string::npos) << reply;
    EXPECT_EQ(std::distance(fs::directory_iterator(queue), {}), 1); // no folder left behind
}

/// A server's parts over a base folder that takes jobs, on a disk that keeps 1 MB and 100 entries
/// in reserve; each test says how much room the disk has.
struct DiskWithReserve {
    using Clock = std::chrono::steady_clock;

    DiskWithReserve()
    {
        JobLimits limits;
        limits.reserveBytes = 1 << 20;
        limits.reserveEntries = 100;
        jobs.SetLimits(limits);
        options.address = LoopbackAddress(1);
    }

    /// Lets `span` pass on the clock by which the open jobs tell a dead one.
    void Pass(std::chrono::milliseconds span)
    {
        ticks += std::chrono::duration_cast<Clock::duration>(span).count();
    }
    /// Lets pass as long as a job must be silent to be dead.
    void PassDeadPatience() { Pass(LockPatience{}.deadAfter); }

    std::atomic<Clock::rep> ticks{0};
    QueueShares shares;
    std::string base = ::test::Scratch("base").string();
    Destinations destinations{base, shares, true};
    OpenJobs jobs{[this] { return Clock::time_point(Clock::duration(ticks.load())); }};
    ServerOptions options;
};

TEST(LimitsAlone, AFileIsRefusedWhereItWouldLeaveTheDiskLessThanItsReserve)
{
    DiskWithReserve disk;
    const std::string& base = disk.base;
    ServerOptions& options = disk.options;
    // A disk with 1 MB and 100,000 bytes free, less what arrived (once past the writer's buffer).
    std::atomic<std::uint64_t> entries = 1000;
    options.room = [&](const std::string&) {
        std::uint64_t used = 0;
        for (const auto& entry : fs::recursive_directory_iterator(base))
            used += entry.is_regular_file() ? entry.file_size() : 0;
        // And a file still arriving, which has no name in its folder until it is whole.
        for (const auto& open : fs::directory_iterator("/proc/self/fd")) {
            std::error_code error;
            if (fs::read_symlink(open.path(), error).string().starts_with(base) &&
                fs::is_regular_file(open.path(), error))
                used += fs::file_size(open.path(), error);
        }
        const std::uint64_t bytes = (1u << 20) + 100'000;
        return DiskRoom{bytes - std::min(used, bytes), entries.load()};
    };
    TransferServer server(options, disk.destinations, disk.jobs);
    const auto say = [&](const std::string& line, std::string_view data, std::uint8_t sender = 2) {
        return Speak(options.address, server.Port(), LoopbackAddress(sender), line, data);
    };

    EXPECT_FALSE(say("LOCK|-1|big.plt|200000|\n", "IN;").starts_with("OK "));
    EXPECT_EQ(std::distance(fs::directory_iterator(base), {}), 0); // no job made for it
    const auto job = ReplyJobNumber(say("LOCK|-1|a.plt|3|\n", "IN;"));
    ASSERT_TRUE(job);
    // One that announces little and sends more is cut off as the reserve is reached.
    EXPECT_TRUE(say(fmt::format("START|{:08}|lies.plt|3|\n", *job), std::string(300'000, 'x'))
                    .starts_with("OK "));
    const fs::path folder = fs::path(base) / jobfolders::JobFolderName(*job);
    EXPECT_TRUE(Eventually([&] { return std::distance(fs::directory_iterator(folder), {}) == 2; }));
    EXPECT_FALSE(fs::exists(folder / "lies.plt"));
    // A disk short of file entries takes nothing either.
    entries = 100;
    EXPECT_FALSE(say(fmt::format("UNLOCK|{:08}|b.plt|3|\n", *job), "IN;").starts_with("OK "));
    // Room for one more file, but not for a new job's folder, its lock and its file: none is made.
    entries = 101;
    const std::string counter = ::test::Slurp(fs::path(base) / jobfolders::CounterFileName);
    EXPECT_FALSE(say("LOCK|-1|c.plt|3|\n", "IN;", 3).starts_with("OK "));
    EXPECT_EQ(::test::Slurp(fs::path(base) / jobfolders::CounterFileName), counter);
    entries = 1000;
    // Nor is the job closed without the file that was cut off, until it comes again.
    EXPECT_FALSE(say(fmt::format("UNLOCK|{:08}|b.plt|3|\n", *job), "IN;").starts_with("OK "));
    EXPECT_TRUE(say(fmt::format("START|{:08}|lies.plt|3|\n", *job), "IN;").starts_with("OK "));
    EXPECT_TRUE(say(fmt::format("UNLOCK|{:08}|b.plt|3|\n", *job), "IN;").starts_with("OK "));
}

TEST(LimitsAlone, ALoneSenderTakesAllThatIsFreeAboveTheReserve)
{
    DiskWithReserve disk;
    const std::string& base = disk.base;
    ServerOptions& options = disk.options;
    // A disk with 40 entries and 10,000 bytes above its reserve, less what arrived.
    options.room = [&](const std::string&) {
        DiskRoom room{(1u << 20) + 10'000, 140};
        for (const auto& entry : fs::recursive_directory_iterator(base)) {
            room.entries -= entry.path().filename() != jobfolders::CounterFileName;
            room.bytes -= entry.is_regular_file() ? entry.file_size() : 0;
        }
        return room;
    };
    TransferServer server(options, disk.destinations, disk.jobs);
    const auto say = [&](std::uint8_t sender, const std::string& line, std::string_view data) {
        return Speak(options.address, server.Port(), LoopbackAddress(sender), line, data);
    };

    // Nobody else sends: a job takes the bytes above the reserve to the last.
    const auto open = [&] { return ReplyJobNumber(say(2, "LOCK|-1|a.plt|1|\n", "x")).value_or(0); };
    const auto add = [&](int job, std::string_view name, std::size_t size) {
        return say(2, fmt::format("START|{:08}|{}|{}|\n", job, name, size), std::string(size, 'x'))
            .starts_with("OK ");
    };
    const int bytes = open();
    ASSERT_TRUE(bytes);
    // Above the reserve: 10,000 bytes less the counter's ten and the first file's one.
    EXPECT_TRUE(add(bytes, "six.plt", 6000));
    EXPECT_FALSE(add(bytes, "over.plt", 3990));
    EXPECT_TRUE(add(bytes, "rest.plt", 3989));
    EXPECT_FALSE(add(bytes, "one.plt", 1));
    // Another sender then finds no room, and is told so in words: first come, first served.
    const std::string late = say(3, "LOCK|-1|a.plt|1|\n", "x");
    EXPECT_FALSE(late.starts_with("OK ")) << late;
    EXPECT_NE(late.find("LOCK|-1|a.plt|1|"), std::string::npos) << late;
    const fs::path folder = fs::path(base) / jobfolders::JobFolderName(bytes);
    EXPECT_EQ(fs::file_size(folder / "rest.plt"), 3989u);
    say(2, fmt::format("DELETE|{:08}|0|0|\n", bytes), {});
    ASSERT_TRUE(Eventually([&] { return !fs::exists(folder); }));

    // And the entries: its folder, its lock and its files take all 40.
    const int entries = open();
    ASSERT_TRUE(entries);
    int files = 1;
    while (files < 50 && add(entries, fmt::format("f{}.plt", files), 1))
        ++files;
    EXPECT_EQ(files + 2, 40);
}

enum class Short { Bytes, Entries };

/// A disk that the open jobs of several senders crowd, short of bytes or of file entries.
class CrowdedDisk : public ::testing::TestWithParam<Short> {
protected:
    CrowdedDisk()
    {
        // What is free above the reserve, less what arrived, in the room that runs short.
        disk.options.room = [&](const std::string&) {
            const DiskRoom used = Used();
            DiskRoom room{(1u << 20) + (1u << 20), 100 + 1000};
            (InBytes() ? room.bytes : room.entries) = Reserve() + above.load();
            room.bytes -= std::min(room.bytes, used.bytes);
            room.entries -= std::min(room.entries, used.entries);
            return room;
        };
        server.emplace(disk.options, disk.destinations, disk.jobs);
    }

    bool InBytes() const { return GetParam() == Short::Bytes; }
    std::uint64_t Reserve() const { return InBytes() ? 1u << 20 : 100; }
    /// What a file of the tests holds: 1000 bytes where the disk is short of bytes, else 1.
    std::size_t Size() const { return InBytes() ? 1000 : 1; }
    /// What the log says where a request would pass the reserve that runs short.
    std::string_view ReserveRefusal() const
    {
        return InBytes() ? "would leave less than the reserve" : "can make only";
    }
    DiskRoom Used() const
    {
        DiskRoom used;
        for (const auto& entry : fs::recursive_directory_iterator(disk.base)) {
            used.entries += entry.path().filename() != jobfolders::CounterFileName;
            used.bytes += entry.is_regular_file() ? entry.file_size() : 0;
        }
        return used;
    }
    /// Leaves `room` free above the reserve, in what runs short, as if the disk filled elsewhere.
    void Crowd(std::uint64_t room)
    {
        const DiskRoom used = Used();
        above = (InBytes() ? used.bytes : used.entries) + room;
    }

    std::string Say(std::uint8_t sender, const std::string& line, std::string_view data)
    {
        return Speak(disk.options.address, server->Port(), LoopbackAddress(sender), line, data);
    }
    /// A new job from `sender` with one file of `size` bytes; its number, or 0 when refused.
    int Open(std::uint8_t sender, std::size_t size)
    {
        return ReplyJobNumber(
                   Say(sender, fmt::format("LOCK|-1|a.plt|{}|\n", size), std::string(size, 'x')))
            .value_or(0);
    }
    /// Whether a file of `size` bytes into `job` from `sender` is taken.
    bool Add(std::uint8_t sender, int job, std::string_view name, std::size_t size = 1)
    {
        return Say(sender, fmt::format("START|{:08}|{}|{}|\n", job, name, size),
                   std::string(size, 'x'))
            .starts_with("OK ");
    }
    /// A file of `size` bytes into `job` from `sender`, of which one byte is on its way: the job
    /// has a file arriving until the connection sends the rest.
    platform::TcpSocket Arriving(std::uint8_t sender, int job, std::uint64_t size)
    {
        auto writer = platform::TcpSocket::Connect(disk.options.address.Dotted(), server->Port(),
                                                   std::chrono::seconds(5), 0,
                                                   LoopbackAddress(sender).Dotted());
        writer.Send(fmt::format("START|{:08}|slow.plt|{}|\n", job, size));
        std::array<std::uint8_t, 100> reply{};
        EXPECT_GT(writer.Receive(reply), 0u);
        writer.Send("x");
        return writer;
    }
    fs::path Folder(int job) const { return fs::path(disk.base) / jobfolders::JobFolderName(job); }
    bool Exists(int job) const { return fs::exists(Folder(job)); }
    std::size_t LogSize() const { return ::test::Slurp(platform::LogPath()).size(); }
    std::string LogSince(std::size_t start) const
    {
        return ::test::Slurp(platform::LogPath()).substr(start);
    }
    /// The line of the log that says `job` of `sender` gave way to `taker`.
    static std::string GaveWay(const fs::path& job, std::uint8_t sender, std::uint8_t taker)
    {
        return fmt::format("{} from {} was removed with all it held: it gave way to {}, ",
                           job.string(), LoopbackAddress(sender).Dotted(),
                           LoopbackAddress(taker).Dotted());
    }

    DiskWithReserve disk;
    std::atomic<std::uint64_t> above = 1u << 20;
    std::optional<TransferServer> server;
};

TEST_P(CrowdedDisk, AJobStillBeingSentNeverGivesWayToAnotherSenderHoweverMuchItAsks)
{
    // Sender 2's job between two of its files, sender 3's with a file on its way, and sender 4's.
    const int between = Open(2, Size());
    ASSERT_TRUE(between);
    for (int i = 0; !InBytes() && i < 4; ++i)
        EXPECT_TRUE(Add(2, between, fmt::format("f{}.plt", i)));
    disk.Pass(std::chrono::seconds(1));
    const int arriving = Open(3, 1);
    ASSERT_TRUE(arriving);
    auto writer = Arriving(3, arriving, 2);
    const int own = Open(4, 1);
    ASSERT_TRUE(own);

    // No room: a new job or a file of its own, however big, is refused, and nothing goes.
    Crowd(0);
    std::size_t logStart = LogSize();
    for (const std::uint64_t asked :
         {std::uint64_t{1}, std::uint64_t{Size()}, std::uint64_t{1} << 40}) {
        SCOPED_TRACE(asked);
        EXPECT_FALSE(Say(4, fmt::format("LOCK|-1|a.plt|{}|\n", asked), "x").starts_with("OK "));
        EXPECT_FALSE(
            Say(4, fmt::format("START|{:08}|b.plt|{}|\n", own, asked), "x").starts_with("OK "));
    }
    EXPECT_TRUE(Exists(between) && Exists(arriving) && Exists(own));
    std::string log = LogSince(logStart);
    EXPECT_NE(log.find(ReserveRefusal()), std::string::npos) << log;
    EXPECT_EQ(log.find("gave way"), std::string::npos) << log;

    // Nor does a job of them give up its place where all are taken.
    Crowd(1000);
    JobLimits limits = disk.jobs.Limits();
    limits.jobsInAll = 3;
    disk.jobs.SetLimits(limits);
    EXPECT_FALSE(Open(5, 1));
    EXPECT_TRUE(Exists(between) && Exists(arriving) && Exists(own));

    // Once nothing of them has arrived for the data patience they are dead, and give way, the
    // silent longest first, for a place or for room; one with a file on its way never is dead.
    disk.PassDeadPatience();
    logStart = LogSize();
    EXPECT_TRUE(Open(5, 1));
    EXPECT_FALSE(Exists(between));
    limits.jobsInAll = JobLimits{}.jobsInAll;
    disk.jobs.SetLimits(limits);
    Crowd(1); // which the byte still to come of the arriving file takes
    EXPECT_TRUE(Open(6, 1));
    EXPECT_FALSE(Exists(own));
    EXPECT_TRUE(Exists(arriving));
    log = LogSince(logStart);
    EXPECT_NE(log.find(GaveWay(Folder(between), 2, 5) + "which lacked this: 3 jobs are open"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find(GaveWay(Folder(own), 4, 6)), std::string::npos) << log;
    EXPECT_NE(log.find(ReserveRefusal()), std::string::npos) << log;

    // The file that was on its way all along ends whole, and its job is alive from its end on.
    Crowd(1000);
    writer.Send("y");
    writer.FinishSending();
    std::array<std::uint8_t, 100> reply{};
    EXPECT_EQ(writer.Receive(reply), 0u);
    ASSERT_TRUE(Eventually([&] { return fs::exists(Folder(arriving) / "slow.plt"); }));
    Crowd(0);
    EXPECT_FALSE(Open(7, 1));
    EXPECT_TRUE(Exists(arriving));
}

TEST_P(CrowdedDisk, TheRoomThatAFileOnItsWayAnnouncedIsNobodyElses)
{
    if (!InBytes())
        GTEST_SKIP() << "a file takes its entry as it begins";
    // A second shared queue in a folder on the same disk as the first.
    const std::string scans = (fs::path(disk.base) / "scans").string();
    fs::create_directories(scans);
    disk.shares.Set(Queue("Scans", scans), true);
    const auto openInScans = [&](std::uint8_t sender, std::size_t size) {
        return ReplyJobNumber(
            Say(sender, fmt::format("LOCK|-1|a.plt|{}|{}\n", size, scans), std::string(size, 'x')));
    };
    const int job = Open(3, 1);
    ASSERT_TRUE(job);
    Crowd(2000);
    auto writer = Arriving(3, job, 1500);
    // Of the 2000 bytes above the reserve, all but one of the 1500 announced are still to come:
    // a newcomer that would need them is refused, for any queue on the disk; one that fits in the
    // rest is not.
    EXPECT_FALSE(Open(4, 1000));
    EXPECT_FALSE(openInScans(5, 1000));
    EXPECT_TRUE(Open(4, 400));
    writer.Send(std::string(1499, 'y'));
    writer.FinishSending();
    std::array<std::uint8_t, 100> reply{};
    EXPECT_EQ(writer.Receive(reply), 0u);
    EXPECT_TRUE(Eventually([&] { return fs::exists(Folder(job) / "slow.plt"); }));
    // Once it has all arrived, it holds only what is on the disk.
    EXPECT_TRUE(Open(5, 100));
}

TEST_P(CrowdedDisk, DeadJobsGiveWayOnlyAsFarAsTheRequestNeeds)
{
    // Three dead jobs of one file each, the silent longest first; the first is the one that a file
    // goes into, which never gives way for it.
    const int into = Open(5, 1);
    disk.Pass(std::chrono::seconds(1));
    const int older = Open(2, Size());
    disk.Pass(std::chrono::seconds(1));
    const int newer = Open(3, Size());
    ASSERT_TRUE(into && older && newer);
    disk.PassDeadPatience();
    Crowd(0);

    // Nothing goes for a request that is refused anyway: by its sender's own bounds, or by the
    // disk even once all that may go went.
    JobLimits limits = disk.jobs.Limits();
    limits.filesPerSender = 0;
    disk.jobs.SetLimits(limits);
    EXPECT_FALSE(Open(4, Size()));
    limits.filesPerSender = JobLimits{}.filesPerSender;
    disk.jobs.SetLimits(limits);
    if (InBytes()) {
        EXPECT_FALSE(Open(4, 3 * Size()));
    }
    EXPECT_TRUE(Exists(into) && Exists(older) && Exists(newer));

    // A file of the job silent longest: the next one makes room for it, and only that one.
    const std::size_t logStart = LogSize();
    EXPECT_TRUE(Add(5, into, "b.plt", Size()));
    EXPECT_TRUE(fs::exists(Folder(into) / "b.plt"));
    EXPECT_FALSE(Exists(older));
    EXPECT_TRUE(Exists(newer));
    // A new job with one file needs what a job of one file frees: its file, folder and lock.
    Crowd(0);
    EXPECT_TRUE(Open(4, Size()));
    EXPECT_FALSE(Exists(newer));
    EXPECT_TRUE(Exists(into));
    const std::string log = LogSince(logStart);
    EXPECT_NE(log.find(GaveWay(Folder(older), 2, 5)), std::string::npos) << log;
    EXPECT_NE(log.find(GaveWay(Folder(newer), 3, 4)), std::string::npos) << log;
    EXPECT_NE(log.find("nothing of it had arrived for 121 s, and no file of it was on its way"),
              std::string::npos)
        << log;
}

TEST_P(CrowdedDisk, ASendersJobThatBrokeOffGivesWayToThatSendersOwnRestartOnlyWhenItLacksRoom)
{
    // A sender restarted in the middle of a job: one file arrived whole, the next broke off, and
    // it sends the whole job again as a new one.
    const int restarted = Open(2, Size());
    ASSERT_TRUE(restarted);
    EXPECT_TRUE(Add(2, restarted, "b.plt", Size()));
    EXPECT_TRUE(
        Say(2, fmt::format("START|{:08}|c.plt|100|\n", restarted), "only ten").starts_with("OK "));
    const int other = Open(3, Size());
    ASSERT_TRUE(other);
    // With room enough, nothing gives way: the broken file may still come again a moment later.
    const int again = Open(2, Size());
    ASSERT_TRUE(again);
    EXPECT_TRUE(Exists(restarted));
    Crowd(0);

    // Another sender's request never takes it.
    EXPECT_FALSE(Open(4, Size()));
    EXPECT_TRUE(Exists(restarted));
    // Its own sender's resend lacks room: the broken job gives way to it at once.
    const std::size_t logStart = LogSize();
    EXPECT_TRUE(Add(2, again, "b.plt", Size()));
    EXPECT_FALSE(Exists(restarted));
    EXPECT_TRUE(Exists(other));
    const std::string log = LogSince(logStart);
    EXPECT_NE(log.find(fmt::format("{} from {} was removed with all it held: it gave way to its "
                                   "sender's own next job, which lacked this: ",
                                   Folder(restarted).string(), LoopbackAddress(2).Dotted())),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("the file c.plt of it broke off and had not come again"), std::string::npos)
        << log;
}

TEST_P(CrowdedDisk, EachJobThatGivesWayIsWrittenWithItsSenderAndTheOneItGaveWayTo)
{
    // More than the log writes of one kind about one sender before it counts them.
    constexpr std::uint8_t Jobs = 7;
    std::vector<int> dead;
    for (int i = 0; i < Jobs; ++i)
        dead.push_back(Open(2, 1));
    ASSERT_TRUE(std::ranges::all_of(dead, [](int job) { return job != 0; }));
    JobLimits limits = disk.jobs.Limits();
    limits.jobsInAll = Jobs;
    disk.jobs.SetLimits(limits);
    disk.PassDeadPatience();
    const std::size_t logStart = LogSize();
    for (std::uint8_t taker = 10; taker < 10 + Jobs; ++taker)
        EXPECT_TRUE(Open(taker, 1));
    const std::string log = LogSince(logStart);
    for (std::uint8_t i = 0; i < Jobs; ++i)
        EXPECT_NE(log.find(GaveWay(Folder(dead[i]), 2, 10 + i)), std::string::npos) << log;
}

INSTANTIATE_TEST_SUITE_P(InBytesAndEntries, CrowdedDisk,
                         ::testing::Values(Short::Bytes, Short::Entries), [](const auto& info) {
                             return info.param == Short::Bytes ? "Bytes" : "Entries";
                         });

TEST(LimitsAlone, AFileThatCarriesMoreThanItAnnouncedTakesNothingAnotherFileWasPromised)
{
    DiskWithReserve disk;
    fs::create_directories(disk.base);
    // 2000 bytes free above the reserve, less what has arrived.
    std::uint64_t arrived = 0;
    const auto room = [&] { return DiskRoom{(1u << 20) + 2000 - arrived, 1000}; };
    const RoomOf roomOf = [&](const std::string&) { return room(); };
    const std::string fair = disk.jobs.Open(disk.base, "10.0.0.3", 1, roomOf, 1500);
    const std::string other = disk.jobs.Open(disk.base, "10.0.0.4", 1, roomOf, 1);
    JobWriting fairFile(disk.jobs, fair, "slow.plt", 1500, false, roomOf);
    fairFile.Received(1, room());
    arrived = 1;
    // 1499 bytes are still to come of the fair file: one that announced a byte is cut off where
    // what it carries would take them, and not before.
    JobWriting more(disk.jobs, other, "more.plt", 1, false, roomOf);
    arrived += 500;
    EXPECT_NO_THROW(more.Received(500, room()));
    arrived += 100;
    EXPECT_THROW(more.Received(600, room()), platform::Error);
    // The fair file's own bytes within what it announced are never cut.
    arrived += 1499;
    EXPECT_NO_THROW(fairFile.Received(1500, DiskRoom{(1u << 20) - 100, 1000}));
}

TEST(LimitsAlone, TheDefaultsHoldSixteenFullSendersWithRoomForANewcomerAndTheBiggestJob)
{
    // As the station reads them from a new settings file.
    ::test::WriteScratch("defaults/lanlink.ini", "");
    const JobLimits limits =
        SettingsFile(::test::Scratch("defaults/lanlink.ini").string()).ReadTransfer().limits;
    OpenJobs jobs;
    jobs.SetLimits(limits);
    const std::string queue = ::test::Scratch("defaults/queue").string();
    platform::CreateFolders(queue);
    for (std::uint8_t sender = 2; sender < 2 + 16; ++sender)
        for (std::size_t job = 0; job < limits.jobsPerSender; ++job)
            (void)jobs.Open(queue, LoopbackAddress(sender).Dotted(), 2);
    for (std::size_t job = 0; job < limits.jobsPerSender; ++job)
        EXPECT_NO_THROW((void)jobs.Open(queue, LoopbackAddress(100).Dotted(), 2)) << job;

    // A job of 20,000 scans of a megabyte each, with its ticket, from one sender.
    const Holder sender{"10.0.0.2", {20'000, 20'000 * JobLimits::Megabyte, 20'000 + EntriesPerJob}};
    const DiskRoom disk{std::uint64_t{1} << 50, 1'000'000};
    EXPECT_NO_THROW(CheckRoom(limits, disk, queue, Holding::File(4096), &sender));
}

TEST(LimitsAlone, AJobFolderWhoseLockCannotBePlacedIsNotLeftBehind)
{
    // A queue folder so deep that a job folder fits in it, and the job's lock file no longer does.
    std::string deep = ::test::Scratch("deep").string();
    while (deep.size() + 1 < 4080)
        deep += "/" + std::string(std::min<std::size_t>(200, 4080 - deep.size() - 1), 'd');
    fs::create_directories(deep);
    OpenJobs jobs;
    try {
        (void)jobs.Open(deep, LoopbackAddress(2).Dotted(), 2);
        FAIL() << "a job was opened without its lock";
    } catch (const platform::Error& failure) {
        EXPECT_NE(std::string_view(failure.what()).find("could not be locked"), std::string::npos)
            << failure.what();
    }
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(deep))
        left.push_back(entry.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{std::string(jobfolders::CounterFileName)});
    EXPECT_FALSE(jobs.Holds(platform::JoinPath(deep, jobfolders::JobFolderName(2))));
}

TEST(LimitsAlone, TheBaseFolderTakesJobsOnlyWhereItIsSharedOrTheSettingsSaySo)
{
    QueueShares shares;
    const std::string base = ::test::Scratch("base").string();
    platform::CreateFolders(base);
    EXPECT_FALSE(Destinations(base, shares).Resolve("", LoopbackAddress(2), false));
    EXPECT_FALSE(Destinations(base, shares).Resolve(base, LoopbackAddress(2), false));
    EXPECT_TRUE(Destinations(base, shares, true).Resolve("", LoopbackAddress(2), false));
    // Its sharing off: still not.
    shares.Set(Queue("In", base), false);
    EXPECT_FALSE(Destinations(base, shares).Resolve("", LoopbackAddress(2), false));
    shares.Set(Queue("In", base), true);
    EXPECT_EQ(Destinations(base, shares).Resolve("", LoopbackAddress(2), false),
              platform::ResolvePath(base));
}

TEST(LimitsAlone, AServerOutOfDescriptorsServesAgainOnceItHasSome)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    // The sanitizers' runtime needs descriptors of its own to check memory, and reports every
    // check as a fault once there are none.
    GTEST_SKIP() << "the sanitizers cannot run out of descriptors";
#endif
    QueueShares shares;
    Destinations destinations(::test::Scratch("base").string(), shares, true);
    OpenJobs jobs;
    ServerOptions options;
    options.address = LoopbackAddress(1);
    TransferServer server(options, destinations, jobs);

    // Every descriptor of the process taken but the one that connects: the server's accept fails,
    // and so does its log, whose line goes to the standard error.
    std::optional<StandardErrorPipe> error(std::in_place);
    std::vector<int> taken;
    for (int fd; (fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;)
        taken.push_back(fd);
    ::close(taken.back());
    taken.pop_back();
    auto waiting =
        platform::TcpSocket::Connect(options.address.Dotted(), server.Port(),
                                     std::chrono::seconds(5), 0, LoopbackAddress(2).Dotted());
    const bool failed = error->WaitFor("could not take a connection");
    for (const int fd : taken)
        ::close(fd);
    const std::string said = error->Text();
    error.reset();
    ASSERT_TRUE(failed) << said;

    waiting.SetTimeout(ReplyPatience);
    waiting.Send("LOCK|-1|a.plt|3|\n");
    waiting.Send("IN;");
    waiting.FinishSending();
    std::array<std::uint8_t, 100> reply{};
    const std::size_t count = waiting.Receive(reply);
    EXPECT_TRUE(
        std::string_view(reinterpret_cast<const char*>(reply.data()), count).starts_with("OK "));
    EXPECT_NE(::test::Slurp(platform::LogPath()).find("takes connections again"),
              std::string::npos);
}

} // namespace
} // namespace lanlink::test
