#include "shopfloor/queues/queue_rig.h"

#include "platform/ini_file.h"
#include "shopfloor/jobs/job_file.h"
#include "shopfloor/output/run_monitor.h"
#include "shopfloor/queues/folder_snapshot.h"
#include "shopfloor/queues/queue_texts.h"

namespace shopfloor::queues {
namespace {

using Polling = QueueRig;

TEST_F(Polling, AFolderWaitsForOneQuietInterval)
{
    const std::string plot = Plot("in/a/a.plt");
    const std::string unfinished = Plot("in/a/.b.plt");
    for (int turn = 0; turn < 3; ++turn) {
        platform::AppendToFile(turn == 0 ? plot : unfinished, " ");
        Poll(1);
    }
    rename(unfinished, Scratch("in/a/b.plt"));
    Poll(1);
    WriteScratch("in/a/LOCK.lck", "");
    Poll(3);
    platform::RemoveFile(Scratch("in/a/lock.lck"));
    Poll(1);
    EXPECT_THAT(printed, IsEmpty());
    Poll(1);
    EXPECT_THAT(printed, ElementsAre("a.plt", "b.plt"));
    EXPECT_THAT(FilesIn("in"), ElementsAre("Archive/00000001/a.JOB", "Archive/00000001/a.plt",
                                           "Archive/00000001/b.plt", "IN.Q", "PER_Q.INI"));
    EXPECT_FALSE(exists(Scratch("in/a")));
}

TEST_F(Polling, AJobsOwnOptionsSayHowItPrintsAndTheQueueWhereAndInWhatFolders)
{
    // A queue that writes job files into numbered folders of its own, at 200 dpi.
    platform::IniFile::Update(Scratch("in/PER_Q.INI"), [](platform::IniFile& ini) {
        ini.SetString("PLOTTER", "WriteJobFile", "Yes");
        ini.SetString("PLOTTER", "WriteToQueue", "Yes");
    });
    Open(Scratch("in/IN.Q"));
    // A job from another station, with that station's options: 400 dpi into its own folder.
    records::PrinterOptions sender = station.Values().Printer;
    sender.CalsOutResolution = 400;
    sender.CalsOutDirectory = R"(C:\PLOTS)";
    sender.WriteJobFile = sender.WriteToQueue = false;
    jobs::Job job(jobContext);
    job.AddFile(Plot("in/a/plan.plt"));
    job.Save(Scratch("in/a/SENT.JOB"), {.PrinterOptions = sender});
    Poll();

    ASSERT_EQ(requests.size(), 1u);
    const records::PrinterOptions& used = requests[0].options;
    EXPECT_EQ(used.CalsOutResolution, 400);
    EXPECT_EQ(used.CalsOutDirectory, Scratch("out"));
    EXPECT_TRUE(used.WriteJobFile);
    EXPECT_TRUE(used.WriteToQueue);
}

TEST_F(Polling, CustomersJobsOfTheSameDrawingKeepEachOthersSheetsAndJobFiles)
{
    // One flat folder, with a job file beside the sheets, gathers the jobs of three customers.
    platform::IniFile::Update(Scratch("in/PER_Q.INI"), [](platform::IniFile& ini) {
        ini.SetString("PLOTTER", "WriteJobFile", "Yes");
    });
    Open(Scratch("in/IN.Q"));
    answer.reset();
    const Names customers = {"North", "South", "West"};
    for (const std::string& customer : customers) {
        records::JobHeader header;
        header.Company = customer;
        SaveJob("in/" + customer + "/" + customer + ".JOB", {"plan.plt"}, header);
        Poll();
    }
    EXPECT_THAT(FilesIn("out"), ElementsAre("OUTPUT.JOB", "OUTPUT_1.JOB", "OUTPUT_2.JOB",
                                            "plan.TIF", "plan_1.TIF", "plan_2.TIF"));
    for (std::size_t index = 0; index < customers.size(); ++index) {
        const std::string suffix = index == 0 ? "" : fmt::format("_{}", index);
        const jobs::JobFile listed = jobs::ReadJobFile(Scratch("out/OUTPUT" + suffix + ".JOB"));
        EXPECT_EQ(listed.Blocks.Header.Company, customers[index]);
        ASSERT_EQ(listed.Drawings.size(), 1U);
        EXPECT_EQ(listed.Drawings[0].Drawing.FileName, "plan" + suffix + ".TIF");
    }
    const std::string log = Log();
    EXPECT_THAT(log, HasSubstr(Scratch("out/plan.TIF").string() + " is kept"));
    EXPECT_THAT(log, HasSubstr(Scratch("out/OUTPUT.JOB").string() + " is kept"));
}

/// A queue downstream of the output folder, which looks into it whenever the run lets window
/// messages through, twice each time: as though every sheet took longer than a polling interval.
class DownstreamQueue final : public output::PrintDisplay {
public:
    /// The folders that it took, each with its files.
    using Taken = std::vector<std::pair<std::string, Names>>;

    DownstreamQueue(FolderSnapshot& snapshot, Taken& taken, std::function<bool()> pause)
        : snapshot_(snapshot), taken_(taken), pause_(std::move(pause))
    {}

    output::StopRequest Show(const output::RunStatus&) override
    {
        Look(snapshot_, taken_);
        Look(snapshot_, taken_);
        return pause_() ? output::StopRequest::Pause : output::StopRequest::None;
    }

    static void Look(FolderSnapshot& snapshot, Taken& taken)
    {
        for (const FolderSnapshotEntry& ready : snapshot.DiffFolderSnapshot(Scratch("out"))) {
            Names files;
            for (const platform::FileInfo& file : ready.files)
                files.push_back(file.name);
            std::ranges::sort(files);
            taken.emplace_back(ready.folder.name, files);
        }
    }

private:
    FolderSnapshot& snapshot_;
    Taken& taken_;
    std::function<bool()> pause_;
};

TEST_F(Polling, AQueueDownstreamTakesAJobFolderOnlyWhenItsJobFileListsItsSheets)
{
    platform::IniFile::Update(Scratch("in/PER_Q.INI"), [](platform::IniFile& ini) {
        ini.SetString("PLOTTER", "WriteJobFile", "Yes");
        ini.SetString("PLOTTER", "WriteToQueue", "Yes");
    });
    Open(Scratch("in/IN.Q"));
    answer.reset();
    FolderSnapshot snapshot;
    DownstreamQueue::Taken taken;
    std::string pauseAfterFirstSheetIn;
    const auto firstSheetOut = [&] {
        return !pauseAfterFirstSheetIn.empty() &&
               !ListFiles(Scratch("out/" + pauseAfterFirstSheetIn), Depth::Flat, "*.TIF").empty();
    };
    printing.MakeDisplay = [&] {
        return std::make_unique<DownstreamQueue>(snapshot, taken, firstSheetOut);
    };

    // A whole run, and one that the operator stops after its first sheet: what came out is a job
    // of its own, which its job file lists, and the rest comes out when the job is printed again.
    for (const auto& [folder, sheets] : {std::pair("00000001", 2), std::pair("00000002", 1)}) {
        pauseAfterFirstSheetIn = sheets == 1 ? folder : "";
        SaveJob("in/job" + std::string(folder) + "/job.JOB", {"plan.plt", "side.plt"});
        Poll();
        EXPECT_THAT(taken, IsEmpty()) << folder;
        DownstreamQueue::Look(snapshot, taken);
        DownstreamQueue::Look(snapshot, taken);
        ASSERT_EQ(taken.size(), 1U) << folder;
        EXPECT_EQ(taken[0].first, folder);
        Names listed = {"OUTPUT.JOB"};
        for (const auto& entry :
             jobs::ReadJobFile(Scratch("out/" + taken[0].first + "/OUTPUT.JOB")).Drawings)
            listed.push_back(entry.Drawing.FileName);
        std::ranges::sort(listed);
        EXPECT_EQ(taken[0].second, listed);
        EXPECT_EQ(std::ssize(listed), sheets + 1);
        taken.clear();
    }
}

TEST_F(Polling, TheLowestPriorityGoesFirstAndAnIdleQueueStarvesNobody)
{
    const auto make = [&](const std::string& name, bool works, int priority) {
        Plot(name + "/job/" + name + ".plt");
        return MakeQueue(name, {.AutoPrint = works, .Scan = works},
                         fmt::format("[QADMIN]\nQFREQUENCY=5\nQPRIORITY={}", priority));
    };
    Queue idle(context, make("idle", false, 1));
    Queue three(context, make("three", true, 3));
    Queue one(context, make("one", true, 1));
    QueueRunner runners[] = {QueueRunner(idle), QueueRunner(three), QueueRunner(one)};
    const auto tick = [&](int count) {
        while (count-- > 0)
            ProcessNextDueQueue({&runners[0], &runners[1], &runners[2]});
    };

    tick(9);
    runners[0].SettingsOpen = true;
    tick(5);
    runners[0].SettingsOpen = false;
    {
        const shell::LongOperation busy(station.LongOperations());
        tick(5);
    }
    EXPECT_THAT(printed, IsEmpty());
    tick(1);
    EXPECT_THAT(printed, ElementsAre("one.plt"));
    tick(1);
    EXPECT_THAT(printed, ElementsAre("one.plt", "three.plt"));
}

TEST_F(Polling, AQueueRunsAtThePriorityThatItsTitleShows)
{
    const auto make = [&](const std::string& name, const std::string& priority) {
        Plot(name + "/job/" + name + ".plt");
        return MakeQueue(name, {.AutoPrint = true, .Scan = true},
                         "[QADMIN]\nQFREQUENCY=5\n" + priority);
    };
    const std::pair<std::string, int> stored[] = {
        {"", 5}, {"QPRIORITY=0", 5}, {"QPRIORITY=-3", 5}, {"QPRIORITY=4", 4}, {"QPRIORITY=12", 9},
    };
    for (int index = 0; const auto& [line, shown] : stored) {
        const Queue opened(context, make(fmt::format("q{}", index++), line));
        EXPECT_EQ(opened.Settings().Priority, shown) << line;
        EXPECT_THAT(TitleOf(opened), HasSubstr(fmt::format("    Priority  {}    ", shown))) << line;
    }

    Queue six(context, make("six", "QPRIORITY=6"));
    Queue unset(context, make("unset", ""));
    Queue four(context, make("four", "QPRIORITY=4"));
    QueueRunner runners[] = {QueueRunner(six), QueueRunner(unset), QueueRunner(four)};
    for (int tick = 0; tick < 12; ++tick)
        ProcessNextDueQueue({&runners[0], &runners[1], &runners[2]});
    EXPECT_THAT(printed, ElementsAre("four.plt", "unset.plt", "six.plt"));
}

TEST_F(Polling, NoTurnBeginsInsideAnother)
{
    Plot("in/a/a.plt");
    duringPrint = [&] { Poll(); };
    Poll();
    EXPECT_THAT(printed, ElementsAre("a.plt"));
}

TEST_F(Polling, WithoutAutomaticPrintingJobsAreListedOnceAndOutlastARestart)
{
    SetMode(&QueueModes::AutoPrint, false);
    Plot("in/b/x.plt");
    SaveJob("in/a/first.job", {"y.plt"});
    Poll();
    Open(std::string(queue->Path()));
    Poll();
    EXPECT_THAT(Listed(*queue), ElementsAre("first.job", "b.JOB"));
    EXPECT_THAT(printed, IsEmpty());
}

TEST_F(Polling, SubQueuesAndLinkedFoldersAreNoJobs)
{
    Plot("in/error/x.plt");
    WriteScratch("in/Archive/PER_Q.INI", "");
    Plot("in/Archive/y.plt");
    Plot("in/TypeError/z.plt");
    Plot("elsewhere/w.plt");
    create_directory_symlink(Scratch("elsewhere"), Scratch("in/link"));
    const Names before = FilesIn("");
    Poll();
    EXPECT_THAT(printed, IsEmpty());
    EXPECT_EQ(FilesIn(""), before);
}

} // namespace
} // namespace shopfloor::queues
