#include "jobfolders/job_folder.h"
#include "originals.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "plotengine/device/plotter_device.h"
#include "shopfloor/jobs/ui/job_feature.h"
#include "shopfloor/jobs/ui/job_window.h"
#include "shopfloor/queues/test_queues.h"
#include "shopfloor/queues/ui/queue_command_ids.h"
#include "shopfloor/queues/ui/queue_feature.h"
#include "shopfloor/queues/ui/queue_window.h"
#include "shopfloor/scan/scan_job.h"
#include "shopfloor/scan/scan_to_file.h"
#include "shopfloor/scan/ui/scan_dialog.h"
#include "shopfloor/scan/ui/scan_job_dialog.h"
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
    ScanDialogs()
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
    // "%" and "d" are plain text in a pattern.
    Child<QComboBox>(dialog, "namePattern").setCurrentText("50%d_##");
    EXPECT_EQ(Child<QLabel>(dialog, "nextFileName").text().toStdString(), folder + "\\50%d_01.TIF");
    ScanUntil(dialog, 2);
    Stop(dialog);
    test::Snapshot(dialog, "scan-dialog");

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

} // namespace
} // namespace shopfloor::scan
