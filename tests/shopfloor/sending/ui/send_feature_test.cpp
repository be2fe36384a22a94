#include "../../jobs/samples.h"
#include "../books.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/station.h"
#include "shopfloor/jobs/ui/job_feature.h"
#include "shopfloor/jobs/ui/job_window.h"
#include "shopfloor/queues/queue_settings.h"
#include "shopfloor/queues/test_queues.h"
#include "shopfloor/queues/ui/queue_feature.h"
#include "shopfloor/queues/ui/queue_list.h"
#include "shopfloor/queues/ui/queue_window.h"
#include "shopfloor/sending/ui/send_dialog.h"
#include "shopfloor/sending/ui/send_feature.h"
#include "shopfloor/sending/ui/send_ids.h"
#include "shopfloor/shell/station.h"
#include "shopfloor/shell/ui/main_frame.h"
#include "shopfloor/shell/ui/progress_dialogs.h"
#include "support/recording_sink.h"
#include "support/ui/windows.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <gmock/gmock.h>

namespace shopfloor::sending {
namespace {

using test::Child;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr const char* Password = "secret1";

class SendFeatureTest : public testing::Test {
protected:
    SendFeatureTest()
    {
        frame.show();
        window = &jobs::JobFeature::Of(workspace).GetCurrentJobView();
        window->GetJob().AddFile(jobs::Plot("plan.plt"));
        // The operator confirms every order form.
        feature.FillOutOrderForm = [this](jobs::JobWindow& form, const std::string& destination,
                                          const PendingSend& pending, int command) {
            forms.push_back(destination + "|" + std::to_string(static_cast<int>(pending.code)));
            feature.SendJob(form, pending, command);
        };
        // Another station's share: a queue there keeps its send password.
        platform::CreateFolders(queue);
        queues::QueueSettings settings = queues::LoadQueueSettings(station, queue);
        settings.SendPassword = Password;
        queues::SaveQueueSettings(settings, queue);
        station.Values().Queues.QueueList = {{queue, "Far"}};
    }

    /// The job folders that have arrived in the queue.
    std::vector<std::string> Arrived() const
    {
        std::vector<std::string> folders;
        for (const platform::FileInfo& entry : platform::ListFolder(queue)) {
            if (entry.isFolder)
                folders.push_back(entry.name);
        }
        return folders;
    }

    /// Opens queue "q" holding `job` (one drawing, saved as deck.JOB), once it has listed it.
    queues::QueueWindow& QueueWithOneJob(jobs::Job& job)
    {
        job.AddFile(queues::Plot("q/00000001/a.plt"));
        job.Save(test::Scratch("q/00000001/deck.JOB"));
        auto& queue = dynamic_cast<queues::QueueWindow&>(
            *workspace.Open(queues::MakeQueue("q", {.Scan = true})));
        queue.Runner().Poll();
        return queue;
    }

    /// Answers the next password prompt, and counts it.
    void AnswerPassword(const char* answer)
    {
        test::WhenModal([this, answer](QWidget& dialog) {
            ++prompts;
            Child<QLineEdit>(dialog, "password").setText(answer);
            static_cast<QDialog&>(dialog).accept();
        });
    }

    test::RecordingSink sink;
    shell::Station station;
    shell::MainFrame frame{station};
    shell::Workspace& workspace = frame.GetWorkspace();
    SendFeature& feature = SendFeature::Of(workspace);
    jobs::JobWindow* window = nullptr;
    const std::string queue = platform::NetworkFolder() + "/far/share/queue";
    std::vector<std::string> forms;
    int prompts = 0;
};

TEST_F(SendFeatureTest, AnOrderSentInVainIsTheNextJobsWhole)
{
    // The station started with the order of another job.
    station.Values().Contact.AccountNumber = "ACC-OTHER";
    records::JobHeader& order = window->GetJob().Header;
    order.Company = "Big Co";
    order.Contact = "Buyer One";
    order.AccountNumber.clear();
    const std::string gone = platform::NetworkFolder() + "/gone/share/queue";
    feature.SendJob(*window, {.code = SendCode::Queue, .queues = {{gone, "Gone"}}}, -1);
    EXPECT_FALSE(platform::FolderExists(gone));

    const jobs::Job next(window->GetJob().Context());
    EXPECT_EQ(next.Header.Company, "Big Co");
    EXPECT_EQ(next.Header.Contact, "Buyer One");
    EXPECT_EQ(next.Header.AccountNumber, "");
}

/// The dialog opens on the kind of the last send, here a drive.
TEST_F(SendFeatureTest, EnterInTheDialogSends)
{
    const std::string lastKind = "GENERAL/SETTINGS/LASTSENDJOB";
    (void)station.Tree().GetValues(lastKind, {"INT | <EMPTY> | VIEW_NEVER | 0"});
    ASSERT_TRUE(station.Tree().SetSettingInt(lastKind, 2));
    platform::CreateFolders(platform::DriveFolder('E'));
    test::WhenModal([](QWidget& dialog) {
        EXPECT_TRUE(Child<QRadioButton>(dialog, "driveKind").isChecked());
        auto& drives = Child<QComboBox>(dialog, "drives");
        EXPECT_TRUE(drives.isEnabled());
        drives.setCurrentIndex(drives.findText("E"));
        test::Snapshot(dialog, "send-dialog");
        QTest::keyClick(&dialog, Qt::Key_Return);
    });
    feature.ChooseSendDestination(*window, 0);
    EXPECT_THAT(forms, ElementsAre("E:\\|25"));
    EXPECT_TRUE(platform::FileExists(platform::DriveFolder('E') + "/job.zip"));
}

TEST_F(SendFeatureTest, EverySendIntoAQueueAsksForItsPassword)
{
    struct Send {
        const char* name;
        std::function<void()> chooseQueue; ///< Serves the window that comes before the prompt.
        std::function<void()> send;
    };
    const std::vector<Send> sends = {
        {"dialog",
         [] {
             test::WhenModal([](QWidget& dialog) {
                 Child<QRadioButton>(dialog, "queueKind").click();
                 QTest::keyClick(&dialog, Qt::Key_Return);
             });
         },
         [&] { feature.ChooseSendDestination(*window, 0); }},
        {"popup", [] {}, [&] { window->Commands().Run(cmd::SendToFirstQueue); }},
        {"recent", [] {}, [&] { feature.SendToRecentQueue(*window, queue); }},
    };
    for (const Send& send : sends) {
        send.chooseQueue();
        for (int attempt = 0; attempt < 3; ++attempt)
            AnswerPassword("wrong");
        send.send();
        EXPECT_EQ(std::exchange(prompts, 0), 3) << send.name;
        EXPECT_THAT(Arrived(), IsEmpty()) << send.name;
        send.chooseQueue();
        AnswerPassword(Password);
        send.send();
        EXPECT_EQ(std::exchange(prompts, 0), 1) << send.name;
        ASSERT_EQ(Arrived().size(), 1U) << send.name;
        platform::RemoveTree(platform::JoinPath(queue, Arrived().front()));
    }
    EXPECT_EQ(forms.size(), 3U);
}

TEST_F(SendFeatureTest, AWorkingQueueStopsASendWithAWord)
{
    (void)station.Tree().GetValues("QUEUE/ADMIN/SUPPRESS", {"CHECK | <EMPTY> | VIEW_ALWAYS | NO"});
    ASSERT_TRUE(station.Tree().SetSettingBool("QUEUE/ADMIN/SUPPRESS", true));
    platform::CreateFolders(platform::DriveFolder('E'));
    {
        const auto guard = queues::QueueFeature::Of(workspace).Context().QueueOperationGuard();
        window->Commands().Run(cmd::SendToFirstDrive + 4);
    }
    EXPECT_THAT(forms, IsEmpty());
    EXPECT_THAT(sink.Numbers(), ElementsAre(61903));
    window->Commands().Run(cmd::SendToFirstDrive + 4);
    EXPECT_THAT(forms, ElementsAre("E:\\|25"));
}

TEST_F(SendFeatureTest, AJobCopiedIntoAQueueIsBookedBeforeTheOperatorIsTold)
{
    station.Tree().SetSettingBool("LOG/LOGGING", true);
    station.Tree().SetSettingBool("LOG/ODBCLOGGING", true);
    station.Reload();
    // The operator is away: the box may stand until the program ends.
    std::string bookedWhenTold = "not told";
    sink.onShow = [&](const platform::Box& box) {
        if (box.message.number == 60136)
            bookedWhenTold = test::BookedSets();
    };
    AnswerPassword(Password);
    feature.SendToRecentQueue(*window, queue);
    EXPECT_EQ(Arrived().size(), 1U);
    EXPECT_THAT(bookedWhenTold, testing::StartsWith("7|1|"));
}

/// The queue of a send from the recent list is the send dialog's first choice from now on, as the
/// settings file holds it for a station killed meanwhile.
TEST_F(SendFeatureTest, ASendToARecentQueueKeepsItAsTheLastQueue)
{
    const std::string near = test::Scratch("near").string();
    station.Values().Queues.QueueList = {{near, "Near"}, {queue, "Far"}};
    AnswerPassword(Password);
    feature.SendToRecentQueue(*window, queue);
    ASSERT_EQ(Arrived().size(), 1U);
    EXPECT_EQ(Settings::Open().GetSettingInt("QUEUE/SETTINGS/LASTQUEUE"), 1);
}

TEST_F(SendFeatureTest, AJobWithNothingMarkedIsNotSent)
{
    window->GetJob().Current()->Visible = false;
    feature.SendToRecentQueue(*window, queue);
    window->Commands().Run(cmd::SendToFirstDrive + 2);
    EXPECT_THAT(sink.Numbers(), ElementsAre(61645, 61645));
    EXPECT_THAT(forms, IsEmpty());
}

/// The queue window's send menu sends its selected jobs; a job that is open stays open.
/// While a job is packed in the station's own form, its window counts the bytes packed.
TEST_F(SendFeatureTest, ThePackingWindowShowsTheBytesPacked)
{
    TransferValues& transfer = station.Values().Transfer;
    transfer.TransferMethodTable[0] = {
        .Name = "Modem", .Program = "/bin/true", .Compression = true};
    transfer.Terminal.Type = OwnArchiveForm;
    transfer.Terminal.Folder = test::Scratch("terminal");
    platform::CreateFolders(transfer.Terminal.Folder);

    JobSender sender = feature.Sender();
    std::map<std::string, QString> shown;
    sender.WatchStage = [&, watch = sender.WatchStage](SendStage stage) {
        StageWatch watched = watch(stage);
        std::shared_ptr<platform::Progress> window = std::move(watched.progress);
        watched.progress = std::make_unique<platform::CallbackProgress>(
            [&, window](const platform::ProgressState& state) {
                const bool going = window->Report(state);
                auto& dialog = static_cast<shell::ArchiveProgress&>(*window).Window();
                for (const char* line : {"itemSize", "itemPacked", "totalSize", "totalPacked"})
                    shown[line] = Child<QLabel>(dialog, line).text();
                if (state.totalDone == state.totalSize) {
                    dialog.show();
                    test::Snapshot(dialog, "packing");
                }
                return going;
            });
        return watched;
    };
    ASSERT_TRUE(sender.SendViaModemProgram(window->GetJob(), SendCode::TransferProgram, 'C', 0));
    ASSERT_EQ(shown.size(), 4U);
    for (const auto& [line, text] : shown)
        EXPECT_TRUE(text.endsWith("bytes") && !text.startsWith("0 "))
            << line << ": " << text.toStdString();
}

TEST_F(SendFeatureTest, AQueuedJobSentToADriveKeepsItsOpenWindow)
{
    jobs::Job job(jobs::JobFeature::Of(workspace).Context());
    queues::QueueWindow& queue = QueueWithOneJob(job);
    ASSERT_THAT(queues::Listed(queue.GetQueue()), ElementsAre("deck.JOB"));
    const shell::DocumentWindow* open = workspace.Open(job.Path());
    workspace.Activate(queue);
    queue.List().selectAll();
    platform::CreateFolders(platform::DriveFolder('E'));

    QMenu menu;
    queue.Commands().Fill(menu, feature.QueueSendMenu(queue));
    emit menu.aboutToShow();
    QAction* drive = nullptr;
    for (const QAction* line : menu.actions()) {
        for (QAction* entry : line->menu() ? line->menu()->actions() : QList<QAction*>()) {
            if (entry->text() == "E:\\")
                drive = entry;
        }
    }
    ASSERT_NE(drive, nullptr);
    drive->trigger();
    EXPECT_THAT(forms, ElementsAre("E:\\|25"));
    EXPECT_TRUE(platform::FileExists(platform::DriveFolder('E') + "/job.zip"));
    EXPECT_EQ(workspace.Find(job.Path()), open);
}

TEST_F(SendFeatureTest, TheSendButtonOfAQueueWindowLetsItsCurrentJobChooseWhereItGoes)
{
    jobs::Job job(jobs::JobFeature::Of(workspace).Context());
    queues::QueueWindow& queue = QueueWithOneJob(job);
    workspace.Activate(queue);
    queue.List().setCurrentIndex(queue.List().model()->index(0, 0));
    ASSERT_TRUE(queue.List().Current());

    bool asked = false;
    test::WhenModal([&asked](QWidget& dialog) {
        asked = true;
        test::Click(dialog, "cancel");
    });
    ASSERT_TRUE(workspace.Commands().Run(cmd::SendJob));
    EXPECT_TRUE(asked);
    EXPECT_TRUE(workspace.Find(job.Path()));
    EXPECT_THAT(forms, IsEmpty());
}

TEST_F(SendFeatureTest, AQueueInForwardModeDeletesEachJobOnlyAfterTheProgramHasEnded)
{
    const std::string hold = test::Scratch("hold").string();
    setenv("SHOPFLOOR_TRANSFER_HOLD", hold.c_str(), 1);
    TransferValues& transfer = station.Values().Transfer;
    transfer.TransferMethodTable[0] = {
        .Name = "Modem", .Program = test::SourcePath("src/peers/recorders/record_transfer")};
    transfer.LastScript = 0;
    transfer.Terminal.Folder = test::Scratch("terminal");
    platform::CreateFolders(transfer.Terminal.Folder);
    const std::string record = transfer.Terminal.Folder + "/transfer.record";
    jobs::Job job(jobs::JobFeature::Of(workspace).Context());
    job.AddFile(queues::Plot("fwd/00000001/a.plt"));
    job.Save(test::Scratch("fwd/00000001/first.JOB"));

    auto& queue = dynamic_cast<queues::QueueWindow&>(
        *workspace.Open(queues::MakeQueue("fwd", {.Scan = true, .Forward = true})));
    // While the program runs, the queue waits for it with the job whole. The program has run
    // once its record is there; it goes on until it is let go.
    bool seenRunning = false;
    QTimer look;
    QElapsedTimer waited;
    waited.start();
    QObject::connect(&look, &QTimer::timeout, [&] {
        if (!platform::FileExists(record) && waited.elapsed() < 60'000)
            return;
        seenRunning = platform::FileExists(record) &&
                      platform::FileExists(test::Scratch("fwd/00000001/a.plt"));
        test::WriteScratch("hold", "");
        look.stop();
    });
    look.start(20);
    for (int turn = 0; turn < 3; ++turn)
        queue.Runner().Poll();
    unsetenv("SHOPFLOOR_TRANSFER_HOLD");
    EXPECT_TRUE(seenRunning);
    EXPECT_EQ(platform::Lines(test::Slurp(record)).front(), platform::TempFolder() + "/ZIP.LOG");
    EXPECT_FALSE(platform::FolderExists(test::Scratch("fwd/00000001")));
    EXPECT_THAT(queues::Listed(queue.GetQueue()), IsEmpty());
}

} // namespace
} // namespace shopfloor::sending
