#include "jobfolders/job_folder.h"
#include "originals.h"
#include "peers/simulator/device_simulator.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "plotengine/device/plotter_device.h"
#include "plotengine/queue/command_queue.h"
#include "plotengine/scan/scan_to_file.h"
#include "records/scan.h"
#include "shopfloor/jobs/ui/job_command_ids.h"
#include "shopfloor/jobs/ui/job_feature.h"
#include "shopfloor/jobs/ui/job_window.h"
#include "shopfloor/queues/test_queues.h"
#include "shopfloor/queues/ui/queue_command_ids.h"
#include "shopfloor/queues/ui/queue_feature.h"
#include "shopfloor/queues/ui/queue_window.h"
#include "shopfloor/scan/scan_job.h"
#include "shopfloor/scan/scan_to_file.h"
#include "shopfloor/scan/ui/real_time_view.h"
#include "shopfloor/scan/ui/scan_dialog.h"
#include "shopfloor/scan/ui/scan_feature.h"
#include "shopfloor/scan/ui/scan_job_dialog.h"
#include "shopfloor/shell/command_ids.h"
#include "shopfloor/shell/station.h"
#include "shopfloor/shell/ui/main_frame.h"
#include "support/recording_sink.h"
#include "support/ui/windows.h"
#include "uistrings/scanning.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>
#include <gmock/gmock.h>

namespace shopfloor::scan {
namespace {

using platform::Answer;
using test::Child;
using testing::ElementsAre;

constexpr int SheetTime = 30'000;

/// Less the counter of a queue's numbered folders.
std::vector<std::string> Names(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : platform::ListFolder(platform::ResolvePath(folder))) {
        if (entry.name != jobfolders::CounterFileName)
            names.push_back(entry.name);
    }
    std::ranges::sort(names);
    return names;
}

std::vector<std::string> DrawingNames(const jobs::Job& job)
{
    std::vector<std::string> names;
    for (const auto& drawing : job.Drawings())
        names.push_back(platform::FileNameOf(drawing->FileName));
    return names;
}

class ScanDialogs : public testing::Test {
protected:
    explicit ScanDialogs(const shell::StationOptions& options = {}) : station(options)
    {
        station.Values().Folders.Scans = test::Scratch("scans").string();
        station.Values().Folders.ScanJobs = test::Scratch("scanjobs").string();
        platform::CreateFolders(station.Values().Folders.Scans);
        frame.resize(1200, 800);
        frame.show();
    }

    /// The station's scanner, as its own program, with these originals on its feed table.
    void StartScanner(const std::vector<std::string>& originals)
    {
        std::vector<std::string> arguments{"--level", "16", "--scanner", "16"};
        for (const std::string& original : originals) {
            arguments.push_back("--scan");
            arguments.push_back(original);
        }
        scanner_.emplace(platform::Command{test::BinaryPath("PlotterSim").string(), arguments});
        while (scanner_->Output().empty())
            ASSERT_FALSE(scanner_->Wait(std::chrono::milliseconds(10))) << scanner_->ErrorOutput();
    }

    static void ScanUntil(CScanDialog& dialog, int sheets)
    {
        if (!dialog.Scanning())
            dialog.PressScan();
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.SheetsScanned() >= sheets; }, SheetTime));
    }

    static void Stop(CScanDialog& dialog)
    {
        dialog.PressScan();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog.Scanning(); }, SheetTime));
    }

    jobs::JobWindow& SavedJob(const std::string& path)
    {
        jobs::JobWindow& window = jobs::JobFeature::Of(workspace).GetCurrentJobView();
        platform::CreateFolders(platform::FolderOf(path));
        window.GetJob().Save(path);
        return window;
    }

    shell::Station station;
    shell::MainFrame frame{station};
    shell::Workspace& workspace = frame.GetWorkspace();
    queues::QueueFeature& queueFeature = queues::QueueFeature::Of(workspace);

private:
    std::optional<platform::Process> scanner_;
};

TEST_F(ScanDialogs, SheetsGoIntoTheActiveJobUnderPlainNamesAndStopWritesNothingMore)
{
    const std::string sheet = Original("sheet.tif", 2000, 1600);
    StartScanner({sheet, sheet});
    const std::string folder = test::Scratch("plans").string();
    jobs::JobWindow& window = SavedJob(folder + "/plans.job");
    test::RecordingSink boxes{Answer::Yes};

    CScanDialog dialog(workspace, &frame);
    ASSERT_EQ(dialog.Target(), &window);
    EXPECT_EQ(dialog.ScanFolder(), folder);
    dialog.show();
    // Before any scan nothing has ended: the dialog is idle, as it is again after Stop.
    const QString idle = Child<QLabel>(dialog, "state").text();
    EXPECT_FALSE(idle.contains("ended", Qt::CaseInsensitive)) << idle.toStdString();
    // "%" and "d" are plain text in a pattern.
    Child<QComboBox>(dialog, "namePattern").setCurrentText("50%d_##");
    EXPECT_EQ(Child<QLabel>(dialog, "nextFileName").text().toStdString(), folder + "\\50%d_01.TIF");
    ScanUntil(dialog, 1);
    test::Snapshot(frame, "scan-real-time");
    ScanUntil(dialog, 2);
    Stop(dialog);
    test::Snapshot(dialog, "scan-dialog");

    EXPECT_EQ(Child<QLabel>(dialog, "state").text(), idle);
    // What was written is the last sheet's whole file.
    const auto last = platform::GetFileInfo(folder + "/50%d_02.TIF");
    ASSERT_TRUE(last);
    EXPECT_EQ(Child<QLabel>(dialog, "bytesWritten").text().toStdString(),
              fmt::format("{} bytes", last->size));

    EXPECT_THAT(DrawingNames(window.GetJob()), ElementsAre("50%d_01.TIF", "50%d_02.TIF"));
    EXPECT_FALSE(window.GetJob().IsModified());
    EXPECT_THAT(Names(folder), ElementsAre("50%d_01.TIF", "50%d_02.TIF", "plans.job"));
    EXPECT_EQ(Child<QSpinBox>(dialog, "counter").value(), 2);
    EXPECT_THAT(boxes.Numbers(), ElementsAre(msg::ScanIntoThisJob.number));
}

TEST_F(ScanDialogs, AQueuesFolderStaysLockedUntilScanningStopsAndGoesWhenNothingWasScanned)
{
    const std::string sheet = Original("sheet.tif", 2000, 1600);
    StartScanner({sheet});
    auto& queue = dynamic_cast<queues::QueueWindow&>(
        *workspace.Open(queues::MakeQueue("queue", {.Scan = true})));
    {
        test::RecordingSink boxes{Answer::Ok};
        CScanDialog dialog(workspace, &frame);
        const std::string folder = dialog.ScanFolder();
        ASSERT_EQ(platform::FolderOf(folder), test::Scratch("queue").string());
        EXPECT_TRUE(jobfolders::IsLocked(folder));
        dialog.show();
        ScanUntil(dialog, 1);
        // The queue looks while the scan goes on, and leaves the folder alone.
        queue.Commands().Run(queues::command::RescanNow);
        QApplication::processEvents();
        EXPECT_TRUE(jobfolders::IsLocked(folder));
        Stop(dialog);
        EXPECT_FALSE(jobfolders::IsLocked(folder));
        EXPECT_THAT(Names(folder), ElementsAre("FILE0001.TIF", "SCAN.JOB"));
    }
    const std::vector<std::string> before = Names(test::Scratch("queue").string());
    {
        workspace.Activate(queue);
        test::RecordingSink boxes{Answer::Ok};
        CScanDialog dialog(workspace, &frame);
        EXPECT_TRUE(platform::FolderExists(dialog.ScanFolder()));
    }
    EXPECT_EQ(Names(test::Scratch("queue").string()), before);
}

TEST_F(ScanDialogs, AnotherFolderDropsOnlyTheDialogsOwnEmptyJobAndOpensTheJobThere)
{
    const std::string other = test::Scratch("other").string();
    jobs::JobWindow& existing = SavedJob(other + "/SCAN.JOB");
    existing.GetJob().AddFile(Original("kept.tif", 800, 800));
    existing.GetJob().Save(existing.GetJob().Path());
    workspace.Discard(existing);
    QApplication::processEvents();

    test::RecordingSink boxes;
    CScanDialog dialog(workspace, &frame);
    const std::string own = platform::JoinPath(station.Values().Folders.Scans, "SCAN.JOB");
    ASSERT_TRUE(platform::FileExists(own));
    dialog.show();
    test::WhenModal([&](QWidget& chooser) {
        Child<QLineEdit>(chooser, "fileNameEdit").setText(QString::fromStdString(other));
        static_cast<QDialog&>(chooser).accept();
    });
    test::Click(dialog, "chooseFolder");
    EXPECT_FALSE(platform::FileExists(own));
    ASSERT_NE(dialog.Target(), nullptr);
    EXPECT_EQ(dialog.Target()->GetJob().Path(), platform::JoinPath(other, "SCAN.JOB"));
    EXPECT_THAT(DrawingNames(dialog.Target()->GetJob()), ElementsAre("kept.tif"));
}

class ScanJobs : public ScanDialogs {
protected:
    ScanToFile files{[this](const records::STF_UPDATE& update) {
        sent.push_back(update);
        return true;
    }};
    std::vector<records::STF_UPDATE> sent;
};

TEST_F(ScanJobs, WaitingFilesAreNumberedIntoTheJobAndTheNumberIsKept)
{
    for (const char* name : {"a.tif", "b.tif"})
        platform::CopyFile(Original(name, 400, 400), station.Values().Folders.Scans + "/" + name);
    std::string jobPath;
    {
        test::RecordingSink boxes{Answer::Yes};
        CScanJobDialog dialog(workspace, files, &frame);
        Child<QComboBox>(dialog, "namePattern").setCurrentText("SCAN####");
        Child<QSpinBox>(dialog, "nextNumber").setValue(7);
        dialog.accept();
        ASSERT_EQ(dialog.result(), QDialog::Accepted) << testing::PrintToString(boxes.Texts());
    }
    ASSERT_EQ(sent.size(), 1u);
    const std::string folder = sent[0].Folder;
    EXPECT_THAT(Names(folder), testing::IsSupersetOf({"SCAN0007.tif", "SCAN0008.tif"}));
    EXPECT_EQ(sent[0].NextNumber, 9);
    EXPECT_EQ(platform::FileNameOf(sent[0].NextFileName), "SCAN0009.???");
    EXPECT_TRUE(Names(station.Values().Folders.Scans).empty());
    jobPath = platform::JoinPath(folder, platform::FileNameOf(folder) + ".job");
    EXPECT_EQ(ReadScanJobIni(ScanJobIniPath(jobPath), {}).nextNumber, 9);

    // Started again from the job's window, it goes on at the stored number.
    auto* window = dynamic_cast<jobs::JobWindow*>(workspace.Find(jobPath));
    ASSERT_NE(window, nullptr);
    workspace.Activate(*window);
    test::RecordingSink boxes{Answer::Yes};
    CScanJobDialog again(workspace, files, &frame);
    EXPECT_EQ(Child<QSpinBox>(again, "nextNumber").value(), 9);
    EXPECT_EQ(Child<QComboBox>(again, "namePattern").currentText(), "SCAN####");
}

TEST_F(ScanJobs, ACancelledScanJobOfAQueueLeavesNoFolder)
{
    auto& queue = dynamic_cast<queues::QueueWindow&>(
        *workspace.Open(queues::MakeQueue("queue", {.Scan = true})));
    workspace.Activate(queue);
    const std::vector<std::string> before = Names(test::Scratch("queue").string());
    {
        test::RecordingSink boxes{Answer::Cancel};
        CScanJobDialog dialog(workspace, files, &frame);
        EXPECT_EQ(dialog.Run(), nullptr);
    }
    {
        test::RecordingSink boxes{Answer::Ok};
        CScanJobDialog dialog(workspace, files, &frame);
        dialog.reject();
    }
    EXPECT_EQ(Names(test::Scratch("queue").string()), before);
    EXPECT_TRUE(sent.empty());
}

TEST(RealTimeView, ShowsASheetReducedToTheFramesWidthAndScrollsWhenFull)
{
    QWidget frame;
    frame.resize(1000, 4);
    // 4,096 dots across a view of 1,024: each view pixel stands for four by four.
    ViewRows rows{.width = 4096, .rowBytes = 512, .bits = platform::Bytes(512 * 8, 0xFF)};
    rows.bits[0] = 0x7F;             // one black dot at the left of the first row
    rows.bits[4 * 512 + 511] = 0xFE; // and at the right of the fifth
    for (const bool grey : {false, true}) {
        RealTimeView view(frame, grey);
        ASSERT_EQ(view.Buffer().size(), QSize(1024, 4));
        view.AddRows(rows);
        const QImage& picture = view.Buffer();
        EXPECT_EQ(qGray(picture.pixel(0, 0)), grey ? 255 - 255 / 16 : 0);
        EXPECT_EQ(qGray(picture.pixel(1, 0)), 255);
        EXPECT_EQ(qGray(picture.pixel(1023, 1)), grey ? 255 - 255 / 16 : 0);
        // Two view rows of white and the two of the dots again: the view is full, and its first
        // rows have moved out at the top.
        view.AddRows({.width = 4096, .rowBytes = 512, .bits = platform::Bytes(512 * 8, 0xFF)});
        view.AddRows(rows);
        EXPECT_EQ(qGray(view.Buffer().pixel(0, 0)), 255);
        EXPECT_EQ(qGray(view.Buffer().pixel(1023, 1)), 255);
        EXPECT_EQ(qGray(view.Buffer().pixel(0, 2)), grey ? 255 - 255 / 16 : 0);
        EXPECT_EQ(qGray(view.Buffer().pixel(1023, 3)), grey ? 255 - 255 / 16 : 0);
    }
}

/// What the print engine's scanner hands on; here only counted.
class EngineAccounts final : public plotengine::ScanConsumer {
public:
    void Account(const records::ODBC_SCAN&) override { ++sheets; }
    void Copy(const std::string&, const records::SCAN_DEVICE_STATUS&, int, int) override {}
    void EndCopySet() override {}
    void CancelCopySet() override {}

    std::atomic<int> sheets = 0;
};

/// A station whose scanner the print engine drives.
class EngineScanJobs : public ScanDialogs {
protected:
    EngineScanJobs()
        : ScanDialogs({.device = {.open = true, .interfaceKind = records::Destination::Marjel}})
    {}

    /// Does what the engine's printing thread does with the scan updates that have been posted.
    void PassUpdates()
    {
        for (const records::PRINTING_COMMAND& command : commands.TakeAll()) {
            if (command.Code == records::PRINTING_COMMANDS::STFUpdate)
                run.Update(records::Decode<records::STF_UPDATE>(command.Payload));
        }
    }

    /// Feeds an original, and waits until the engine's file of it is in the job.
    void ScanInto(jobs::Job& job, const std::string& original)
    {
        const std::size_t before = job.Drawings().size();
        const int sheets = accounts->sheets;
        device.Feed(original, peers::DefaultPanel());
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                PassUpdates();
                return accounts->sheets > sheets && job.Drawings().size() > before;
            },
            SheetTime));
        PassUpdates();
    }

    plotengine::CommandQueue commands;
    peers::DeviceSimulator device{{}, {plotengine::ScannerKind::Copier, 1 << 20}};
    std::shared_ptr<EngineAccounts> accounts = std::make_shared<EngineAccounts>();
    plotengine::CScanToFile run{{.context = {.folder = test::Scratch("engine"),
                                             .device = plotengine::PlotterDevice::Open(),
                                             .kind = plotengine::ScannerKind::Copier},
                                 .consumer = accounts,
                                 .pace = 0.005}};
    ScanFeature& feature = ScanFeature::Of(workspace);
};

TEST_F(EngineScanJobs, TheEnginesFilesNumberOnInTheJobUntilTheScanJobEnds)
{
    for (const char* name : {"a.tif", "b.tif"})
        platform::CopyFile(Original(name, 400, 400), station.Values().Folders.Scans + "/" + name);
    test::RecordingSink boxes{Answer::Yes};
    test::WhenModal([](QWidget& dialog) {
        Child<QComboBox>(dialog, "namePattern").setCurrentText("SCAN####");
        Child<QSpinBox>(dialog, "nextNumber").setValue(7);
        static_cast<QDialog&>(dialog).accept();
    });
    ASSERT_TRUE(workspace.Commands().Run(cmd::Scan));
    jobs::JobWindow* window = feature.ScanJob();
    ASSERT_NE(window, nullptr);
    jobs::Job& job = window->GetJob();
    EXPECT_THAT(DrawingNames(job), ElementsAre("SCAN0007.tif", "SCAN0008.tif"));
    PassUpdates();

    const std::string sheet = Original("sheet.tif", 800, 600);
    ScanInto(job, sheet);
    ScanInto(job, sheet);
    EXPECT_THAT(DrawingNames(job),
                ElementsAre("SCAN0007.tif", "SCAN0008.tif", "SCAN0009.TIF", "SCAN0010.TIF"));
    EXPECT_EQ(ReadScanJobIni(ScanJobIniPath(job.Path()), {}).nextNumber, 11);
    EXPECT_THAT(window->Title().toStdString(), testing::HasSubstr("SCAN0011"));

    // The engine is told the current drawing's file, and the window's title names it.
    job.SetCurrent(*job.Drawings()[2]);
    ASSERT_TRUE(workspace.Commands().Run(cmd::PublishDrawing));
    PassUpdates();
    EXPECT_EQ(run.Files().NextFileName, job.Drawings()[2]->FileName);
    EXPECT_THAT(window->Title().toStdString(), testing::HasSubstr("SCAN0009"));

    // The scan command now ends the scan job, and the engine scans into the plain folder again.
    ASSERT_TRUE(workspace.Commands().Run(cmd::Scan));
    EXPECT_EQ(feature.ScanJob(), nullptr);
    EXPECT_FALSE(job.IsModified());
    PassUpdates();
    EXPECT_EQ(run.Files().Window, 0u);
    EXPECT_EQ(run.Files().Folder, station.Values().Folders.Scans);
}

} // namespace
} // namespace shopfloor::scan
