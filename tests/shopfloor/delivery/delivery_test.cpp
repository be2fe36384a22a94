#include "shopfloor/delivery/delivery.h"

#include "../../platform/child_process.h"
#include "../jobs/samples.h"
#include "platform/files.h"
#include "platform/ini_file.h"
#include "platform/station.h"
#include "shopfloor/delivery/references.h"
#include "shopfloor/shell/lan_link.h"
#include "support/private_lan.h"
#include "support/recording_sink.h"

#include <gmock/gmock.h>

#include <list>
#include <unistd.h>

namespace shopfloor::delivery {
namespace {

/// The queue folder that the other station announced.
constexpr const char* QueueOfB = R"(\\PLOTB\D$\INCOMING\INCOMING.Q)";

using jobs::Plot;
using test::Scratch;
using test::Slurp;
using testing::ElementsAre;

class Delivery : public testing::Test {
protected:
    Delivery()
    {
        platform::CreateFolders(queue);
        job.AddFile(Plot("one/a.plt"))->PenSetFileName = test::WriteScratch("thin.pen", "pens");
        job.AddFile(test::WriteScratch("two/A.PLT", Slurp(Scratch("one/a.plt")) + " two"))
            ->PenSetFileName = Scratch("thin.pen");
        job.Save(Scratch("plan.job"));
    }

    static std::vector<std::string> Names(const std::string& folder)
    {
        std::vector<std::string> names;
        for (const platform::FileInfo& entry : platform::ListFolder(folder))
            names.push_back(entry.name);
        return names;
    }

    test::RecordingSink sink;
    Configuration configuration = Configuration::Start();
    jobs::JobContext context{configuration};
    jobs::Job job{context};
    const std::string queue = Scratch("queue");
};

TEST_F(Delivery, TheDeliveredJobStandsOnItsOwn)
{
    job.AddFile(Plot("unmarked.plt"))->Visible = false;
    for (const char* name : {"b.plt", "c.plt"})
        job.AddFile(Plot(name))->PenSetFileName = "absent.pen";
    ASSERT_TRUE(DeliverJob(job, queue));
    EXPECT_THAT(sink.Numbers(), ElementsAre(60131, 60136));
    EXPECT_TRUE(job.IsModified());
    EXPECT_THAT(Names(queue + "/00000001"),
                ElementsAre("a.plt", "A_1.PLT", "b.plt", "c.plt", "plan.job", "thin.pen"));

    jobs::Job arrived(context);
    arrived.Open(queue + "/00000001/plan.job");
    EXPECT_TRUE(arrived.IsComplete());
    const records::Image& second = *arrived.Drawings().at(1);
    EXPECT_EQ(second.FileName, queue + "/00000001/A_1.PLT");
    EXPECT_EQ(Slurp(second.FileName), Slurp(Scratch("two/A.PLT")));
    EXPECT_EQ(second.PenSetFileName, queue + "/00000001/thin.pen");
}

TEST_F(Delivery, ProcessesDeliverSideBySide)
{
    constexpr int Senders = 4, Each = 3;
    std::list<test::ChildProcess> senders;
    for (int sender = 0; sender < Senders; ++sender) {
        senders.emplace_back([&] {
            for (int count = 0; count < Each; ++count)
                EXPECT_TRUE(DeliverJob(job, queue));
        });
    }
    for (test::ChildProcess& sender : senders)
        EXPECT_TRUE(sender.Succeeds());
    EXPECT_EQ(Slurp(queue + "/LATEST.NUM"), "00000012\r\n");
    EXPECT_EQ(Names(queue).size(), Senders * Each + 1u);
    test::Shell("for d in queue/0*; do cmp one/a.plt $d/a.plt && cmp two/A.PLT $d/A_1.PLT && "
                "test -s $d/plan.job && test ! -e $d/lock.lck || exit 1; done");
}

TEST_F(Delivery, AFailureOrCancelLeavesNoJob)
{
    EXPECT_FALSE(DeliverJob(job, Scratch("absent")));

    platform::CallbackProgress cancels([&](const platform::ProgressState& state) {
        EXPECT_TRUE(platform::FileExists(queue + "/00000001/lock.lck"));
        return state.totalDone < state.totalSize / 2;
    });
    EXPECT_FALSE(DeliverJob(job, queue, &cancels));
    EXPECT_EQ(sink.Numbers().back(), 62338u);

    platform::CallbackProgress losesSource(
        [](const platform::ProgressState&) { return platform::RemoveFile(Scratch("one/a.plt")); });
    EXPECT_FALSE(DeliverJob(job, queue, &losesSource));
    EXPECT_FALSE(DeliverJob(job, queue));
    EXPECT_THAT(Names(queue), ElementsAre("LATEST.NUM"));
    EXPECT_THAT(sink.Numbers(), testing::Not(testing::Contains(60136)));
}

TEST_F(Delivery, ALanServerGetsTheJobFileLastOrIsToldToDrop)
{
    const JobPackage package(job, "J.JOB");
    std::vector<std::string> calls;
    std::string refused;
    const SendFile send = [&](const std::string& path, int identifier, platform::Progress*) {
        calls.push_back(fmt::format("{} {}", platform::FileNameOf(path), identifier));
        return calls.back() == refused ? -3 : 7;
    };
    EXPECT_TRUE(SendJobToLanServer(package, send, "PLOTB-Q", QueueOfB).delivered);
    EXPECT_THAT(calls, ElementsAre("thin.pen -1", "a.plt 7", "A_1.PLT 7", "J.JOB -7"));

    calls.clear();
    refused = "a.plt 7";
    EXPECT_FALSE(SendJobToLanServer(package, send, "PLOTB-Q", QueueOfB).delivered);
    EXPECT_THAT(calls, ElementsAre("thin.pen -1", "a.plt 7", " 7"));
}

TEST_F(Delivery, ABrokenSendNamesTheStationAndWhatBecameOfTheJob)
{
    const JobPackage package(job, "J.JOB");
    struct Case {
        int code;
        const char* cause;
    };
    for (const auto& [code, cause] :
         {Case{-1, "PLOTB-Q has not been heard"}, Case{-2, "no connection left"},
          Case{-3, "could not be read"}, Case{-4, "PLOTB-Q cannot be reached"},
          Case{-5, "connection to PLOTB-Q broke off"}, Case{-6, "PLOTB-Q has stopped answering"},
          Case{-7, "PLOTB-Q refused the job"}}) {
        int calls = 0;
        const SendFile send = [&](const std::string& path, int, platform::Progress*) {
            return path.empty() ? 0 : ++calls == 2 ? code : 7;
        };
        const LanSendResult sent = SendJobToLanServer(package, send, "PLOTB-Q", QueueOfB);
        EXPECT_FALSE(sent.delivered || sent.cancelled);
        ASSERT_TRUE(sent.failure) << code;
        EXPECT_THAT(
            sent.failure->text,
            testing::AllOf(testing::HasSubstr("sent to PLOTB-Q"), testing::HasSubstr(cause),
                           testing::HasSubstr("Nothing was printed there; the job is still here"),
                           testing::Not(testing::ContainsRegex("[0-9]"))))
            << code;
    }

    // A watcher that stops the send is told nothing more; the station is asked to drop the job.
    std::vector<int> identifiers;
    const SendFile send = [&](const std::string&, int identifier, platform::Progress* watcher) {
        identifiers.push_back(identifier);
        return watcher && !watcher->Report({}) ? -8 : 7;
    };
    platform::CallbackProgress stops(
        [&](const platform::ProgressState&) { return identifiers.size() < 2; });
    const LanSendResult stopped = SendJobToLanServer(package, send, "PLOTB-Q", QueueOfB, &stops);
    EXPECT_TRUE(stopped.cancelled);
    EXPECT_FALSE(stopped.delivered || stopped.failure);
    EXPECT_EQ(identifiers.back(), 7);
}

// A station refuses a job at the first file whose name it does not store, once the files before it
// have gone; so each file is checked before the first goes, and the one that cannot go is named.
TEST_F(Delivery, AFileThatNoStationStoresIsNamedBeforeAnythingGoes)
{
    std::vector<std::string> sent;
    const SendFile send = [&](const std::string& path, int, platform::Progress*) {
        sent.push_back(platform::FileNameOf(path));
        return 7;
    };
    // A drawing named as a job folder's counter travels under another name.
    job.AddFile(Plot("three/latest.num"));
    EXPECT_TRUE(SendJobToLanServer(JobPackage(job, "J.JOB"), send, "PLOTB-Q", QueueOfB).delivered);
    EXPECT_THAT(
        sent, ElementsAre("thin.pen", "a.plt", "A_1.PLT", "STANDARD.PEN", "latest_1.num", "J.JOB"));

    // The job window takes a plotting program's settings file as an unknown file, which the
    // operator marks for printing.
    const std::string plotrc = test::WriteScratch("three/.plotrc", "pen 1 0.35 black\n");
    job.AddFile(plotrc)->Visible = true;
    sent.clear();
    const LanSendResult refused =
        SendJobToLanServer(JobPackage(job, "J.JOB"), send, "PLOTB-Q", QueueOfB);
    EXPECT_THAT(sent, testing::IsEmpty());
    EXPECT_FALSE(refused.delivered || refused.cancelled);
    ASSERT_TRUE(refused.failure);
    EXPECT_EQ(*refused.failure,
              platform::Message(60137, "The job was not sent to PLOTB-Q, since its file " + plotrc +
                                           " cannot be stored there, because its name begins "
                                           "with a dot, and a queue neither prints nor moves such "
                                           "a file. Rename the file, or take it out of the job, "
                                           "and send the job again. Nothing was sent; the job is "
                                           "still here."));
}

// The job file goes last, with UNLOCK, a word longer than the START of the drawings: its line is
// checked as it will go, under the widest number that the job may get.
TEST_F(Delivery, TheLastFilesLineIsCheckedAsTheUnlockThatItGoesWith)
{
    std::size_t calls = 0;
    const SendFile send = [&](const std::string& path, int, platform::Progress*) {
        return path.empty() ? 0 : (++calls, 7);
    };
    const auto unlockLine = [](const JobFileEntry& last) {
        return fmt::format("UNLOCK|99999999|{}|{}|{}", platform::FileNameOf(last.path), last.size,
                           QueueOfB);
    };
    // The job file's size does not hang on its name's length.
    const std::size_t size = JobPackage(job, "J.JOB").Files().back().size;
    const std::size_t fixed = fmt::format("UNLOCK|99999999||{}|{}", size, QueueOfB).size();
    for (const std::size_t length : {255u, 256u}) {
        const JobPackage package(job, std::string(length - fixed - 4, 'j') + ".JOB");
        ASSERT_EQ(unlockLine(package.Files().back()).size(), length);
        calls = 0;
        const LanSendResult sent = SendJobToLanServer(package, send, "PLOTB-Q", QueueOfB);
        EXPECT_EQ(sent.delivered, length == 255) << length;
        EXPECT_EQ(calls, length == 255 ? package.Files().size() : 0u) << length;
        if (length == 256) {
            ASSERT_TRUE(sent.failure);
            EXPECT_THAT(sent.failure->text,
                        testing::HasSubstr("more than the 255 characters that a station reads"));
        }
    }
}

TEST_F(Delivery, AStationOfTheLanGetsTheJobWholeThroughTheLinkOrNothing)
{
    test::WritePrivateLanLink([](platform::IniFile& ini) {
        ini.SetString("Vendrask", "Base", Scratch("base").string());
    });
    const auto lan = shell::LanLink::Bind(records::Destination::Marjel);
    ASSERT_TRUE(lan);

    records::QueueShareRecord share;
    share.Folder = queue;
    share.Name = "INCOMING";
    ASSERT_TRUE(lan->AnnounceQueue(share, true));
    records::StationRecord station;
    station.Address = 0x0100007F; // 127.0.0.1, its first part in the low byte
    station.Folder = queue;

    std::uint64_t reported = 0;
    platform::CallbackProgress watcher([&](const platform::ProgressState& state) {
        reported = std::max(reported, state.totalDone);
        return true;
    });
    const JobPackage package(job, "J.JOB");
    ASSERT_TRUE(SendJobToLanServer(package, lan->SenderTo(station), "PLOTX-INCOMING",
                                   station.Folder, &watcher)
                    .delivered);
    EXPECT_EQ(reported, package.TotalSize());
    EXPECT_THAT(Names(queue), ElementsAre("00000002", "LATEST.NUM"));
    test::Shell("cd queue/00000002 && cmp ../../one/a.plt a.plt && cmp ../../two/A.PLT A_1.PLT && "
                "test -s J.JOB && test ! -e lock.lck");

    // A drawing whose request, "START|job|name|size|folder", comes to the 255 characters that the
    // station reads goes; one with a name a character longer is named before anything goes.
    const auto drawing = [&](std::size_t request) {
        const std::size_t name =
            request - std::string_view("START|00000003||3|").size() - station.Folder.size();
        return test::WriteScratch("long/" + std::string(name - 4, 'n') + ".plt", "IN;");
    };
    records::Image* fits = job.AddFile(drawing(255));
    ASSERT_TRUE(SendJobToLanServer(JobPackage(job, "J.JOB"), lan->SenderTo(station),
                                   "PLOTX-INCOMING", station.Folder)
                    .delivered);
    EXPECT_EQ(Slurp(queue + "/00000003/" + platform::FileNameOf(fits->FileName)), "IN;");
    fits->Visible = false;
    const std::string longer = drawing(256);
    job.AddFile(longer);
    const LanSendResult tooLong = SendJobToLanServer(
        JobPackage(job, "J.JOB"), lan->SenderTo(station), "PLOTX-INCOMING", station.Folder);
    ASSERT_TRUE(tooLong.failure);
    EXPECT_EQ(tooLong.failure->text,
              "The job was not sent to PLOTX-INCOMING, since its file " + longer +
                  " cannot be stored there, because the request, which names the file and the "
                  "folder of the queue, comes to more than the 255 characters that a station "
                  "reads. Rename the file, or take it out of the job, and send the job again. "
                  "Nothing was sent; the job is still here.");
    EXPECT_THAT(Names(queue), ElementsAre("00000002", "00000003", "LATEST.NUM"));

    // A queue that the station does not share, and a station not heard for a while.
    station.Folder = Scratch("elsewhere").string();
    EXPECT_FALSE(
        SendJobToLanServer(package, lan->SenderTo(station), "PLOTX-ELSEWHERE", station.Folder)
            .delivered);
    station.Folder = queue;
    station.Address = records::StationRecord::Stale;
    const LanSendResult stale =
        SendJobToLanServer(package, lan->SenderTo(station), "PLOTX-INCOMING", station.Folder);
    EXPECT_FALSE(stale.delivered);
    EXPECT_THAT(Names(queue), ElementsAre("00000002", "00000003", "LATEST.NUM"));
    EXPECT_FALSE(platform::FileExists(Scratch("elsewhere")));
    ASSERT_TRUE(stale.failure);
    EXPECT_EQ(stale.failure->text,
              "The job could not be sent to PLOTX-INCOMING. PLOTX-INCOMING has not been heard on "
              "the network for a while. Nothing was printed there; the job is still here.");
}

TEST_F(Delivery, NamesOfTravellingJobs)
{
    EXPECT_EQ(TravellingName(jobs::Job(context), "J Smith Jones"), "J_Smith_.JOB");
    EXPECT_EQ(TravellingName(jobs::Job(context), ""), "JOB1.JOB");
    const platform::SystemTime now{2026, 12, 0, 31, 23, 59, 58, 0};
    EXPECT_EQ(StampedName("plan.job", "anna", now), "ANNA_PLAN_12-31-2026_23-59-58.JOB");
    EXPECT_EQ(StampedName("ANNA_PLAN_05-01-2004_10-11-12.JOB", "bob", now),
              "ANNA_PLAN_12-31-2026_23-59-58.JOB");
}

TEST(References, OfAParameterFileComeFromItsBatchFileFirst)
{
    const std::string par =
        test::WriteScratch("p.par", "METAFILE = a.cgm\r\nreference_file[01] = b c.dgn\r\nmetafile");
    EXPECT_THAT(FilesReferredToBy(par), ElementsAre(Scratch("a.cgm"), Scratch("b c.dgn")));
    test::WriteScratch("p.bat", "copy first x\r\nCOPY second y\r\nrem copy no\r\ncopy last");
    EXPECT_THAT(FilesReferredToBy(par), ElementsAre(Scratch("second"), Scratch("last")));
}

} // namespace
} // namespace shopfloor::delivery
