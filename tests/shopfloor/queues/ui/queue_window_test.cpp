#include "platform/error.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/station.h"
#include "shopfloor/jobs/ui/job_command_ids.h"
#include "shopfloor/jobs/ui/job_feature.h"
#include "shopfloor/jobs/ui/job_window.h"
#include "shopfloor/queues/test_queues.h"
#include "shopfloor/queues/ui/listing_printer.h"
#include "shopfloor/queues/ui/queue_command_ids.h"
#include "shopfloor/queues/ui/queue_feature.h"
#include "shopfloor/queues/ui/queue_window.h"
#include "shopfloor/shell/station.h"
#include "shopfloor/shell/ui/main_frame.h"
#include "support/recording_sink.h"
#include "support/shell.h"
#include "support/ui/windows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMessageBox>
#include <QMimeData>
#include <QPdfWriter>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QWizard>

namespace shopfloor::queues {
namespace {

using platform::Answer;
using test::Child;

class QueueWindows : public testing::Test {
protected:
    QueueWindows()
    {
        frame.resize(1300, 900);
        frame.show();
    }

    /// With a job of one drawing for each name; the later ones order more sets.
    QueueWindow& OpenQueue(const std::string& folder, const Names& names = {})
    {
        for (int sets = 0; const std::string& name : names) {
            Plot(folder + "/" + name + "/plan.plt");
            WriteScratch(folder + "/" + name + "/" + name + ".INI",
                         fmt::format("[INFO]\nCompany=Acme\nAddlCount={}", sets++));
        }
        auto& window =
            dynamic_cast<QueueWindow&>(*workspace.Open(MakeQueue(folder, {.Scan = true})));
        window.Commands().Run(command::RescanNow);
        QApplication::processEvents();
        return window;
    }

    static QPoint RowPoint(QueueList& list, int row)
    {
        return list.visualRect(list.model()->index(row, 0)).center();
    }
    static void Select(QueueWindow& window, int row)
    {
        QTest::mouseClick(window.List().viewport(), Qt::LeftButton, {},
                          RowPoint(window.List(), row));
    }

    static void Drag(QueueList& from, int row, QueueList& to, QPoint place, Qt::MouseButton button)
    {
        const QPoint screen = to.viewport()->mapToGlobal(place);
        const QPoint local = from.viewport()->mapFromGlobal(screen);
        QTest::mousePress(from.viewport(), button, {}, RowPoint(from, row));
        QMouseEvent move(QEvent::MouseMove, local, screen, Qt::NoButton, button, {});
        QApplication::sendEvent(from.viewport(), &move);
        QTest::mouseRelease(from.viewport(), button, {}, local);
    }

    test::RecordingSink boxes{Answer::Ok, Answer::Ok, Answer::Ok, Answer::Ok};
    shell::Station station;
    shell::MainFrame frame{station};
    shell::Workspace& workspace = frame.GetWorkspace();
    QueueFeature& feature = QueueFeature::Of(workspace);
};

TEST_F(QueueWindows, ListsSortsAndOpensItsJobs)
{
    QueueWindow& window = OpenQueue("in", {"b", "c", "a"});
    EXPECT_TRUE(window.List().IsFlashing());
    Select(window, 0);
    EXPECT_FALSE(window.List().IsFlashing());

    emit window.List().header()->sectionClicked(5);
    EXPECT_THAT(Listed(window.GetQueue()), ElementsAre("a.JOB", "c.JOB", "b.JOB"));
    emit window.List().header()->sectionClicked(5);
    EXPECT_THAT(Listed(window.GetQueue()), ElementsAre("b.JOB", "c.JOB", "a.JOB"));
    EXPECT_EQ(window.StatusPanes().at(1).text, "Job 3 of 3");
    QTest::qWait(1);
    test::Snapshot(frame, "queue");

    QTest::keyClick(&window.List(), Qt::Key_Return);
    EXPECT_EQ(workspace.Active()->Path(), Scratch("in/a/a.JOB"));

    // The area is written as the operator writes numbers.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    Select(window, 1);
    const std::string area = window.StatusPanes().at(0).text.toStdString();
    QLocale::setDefault(before);
    EXPECT_THAT(area, testing::ContainsRegex("[0-9],[0-9] sq ft \\(at 30%: [0-9]+,[0-9]\\)"));
}

TEST_F(QueueWindows, ANewQueueShowsWhenItsJobsWereReceivedInFull)
{
    QueueList& list = OpenQueue("in", {"a"}).List();
    const QModelIndex received = list.model()->index(0, 2);
    ASSERT_FALSE(received.data().toString().isEmpty());
    EXPECT_GE(list.columnWidth(2), list.sizeHintForIndex(received).width());
}

TEST_F(QueueWindows, TheOrderFormsOfListedJobsAreFilledOutInTheirOwnWindows)
{
    // The job windows' order form, as the work orders give it, records what it was asked for.
    std::vector<std::string> filled;
    QObject::connect(
        &workspace, &shell::Workspace::DocumentAdded, &workspace,
        [&filled](shell::DocumentWindow* document) {
            document->Commands().Add(
                {.id = cmd::EditOrderForm, .text = "&Order Form...", .run = [&filled, document] {
                     filled.push_back(platform::FileNameOf(document->Path()));
                 }});
        });
    QueueWindow& window = OpenQueue("in", {"a", "b"});
    ASSERT_EQ(window.GetQueue().Jobs().size(), 2u);
    Select(window, 0);
    const std::string first = platform::FileNameOf(window.List().Current()->item.Path);

    // The main toolbar's Properties button is the current job's.
    ASSERT_TRUE(workspace.Commands().Run(cmd::Properties));
    EXPECT_THAT(filled, ElementsAre(first));
    EXPECT_EQ(window.List().Current()->item.Status, ItemStatus::Opened);
    EXPECT_EQ(workspace.DocumentsOf<jobs::JobWindow>().size(), 0u) << "its window went again";

    // Printing fills out every listed job's, once asked.
    filled.clear();
    window.List().clearSelection();
    {
        const test::RecordingSink refused{Answer::No};
        ASSERT_TRUE(workspace.Commands().Run(cmd::Print));
        EXPECT_EQ(refused.Numbers(), std::vector<std::uint32_t>{63931});
    }
    EXPECT_TRUE(filled.empty());
    const test::RecordingSink agreed{Answer::Yes};
    ASSERT_TRUE(workspace.Commands().Run(cmd::Print));
    EXPECT_EQ(filled.size(), 2u);
}

TEST_F(QueueWindows, AQueuePrintsItsJobsOrHandsThemOnButNeverBoth)
{
    QueueWindow& window = OpenQueue("in");
    Queue& queue = window.GetQueue();
    const auto run = [&](int id) { ASSERT_TRUE(window.Commands().Run(id)); };
    run(command::AutoPrint);
    run(command::ForwardJobs);
    EXPECT_EQ(queue.Modes(), (QueueModes{.Scan = true, .Forward = true}));
    run(command::FillOrderFormOnArrival);
    EXPECT_TRUE(window.Commands().Action(command::FillOrderFormOnArrival)->isChecked());
    run(command::AutoPrint);
    EXPECT_EQ(queue.Modes(), (QueueModes{.AutoPrint = true, .Scan = true, .FillOrderForm = true}));
}

TEST_F(QueueWindows, ClosingTheProgramAsksOnceForAllQueuesWhosePrintedJobsAreNotBack)
{
    for (const char* folder : {"in", "out"}) {
        Queue& queue = OpenQueue(folder, {"a"}).GetQueue();
        ASSERT_EQ(queue.Jobs().size(), 1u);
        queue.Jobs().front()->item.Pending = true;
    }
    {
        const test::RecordingSink kept{Answer::Cancel};
        EXPECT_FALSE(frame.close());
        EXPECT_EQ(kept.Boxes().size(), 1u);
        EXPECT_EQ(workspace.Documents().size(), 2u);
    }
    const test::RecordingSink closed{Answer::Ok, Answer::Ok};
    EXPECT_TRUE(frame.close());
    EXPECT_EQ(closed.Texts().size(), 1u);
    EXPECT_TRUE(workspace.Documents().empty());
}

TEST_F(QueueWindows, AJobThatFailsIsToldInTheStatusLineAndListedAtOnceInTheErrorQueue)
{
    QueueWindow& queue = OpenQueue("in");
    auto& errors = dynamic_cast<QueueWindow&>(
        *workspace.Open(EnsureSubQueue(queue.GetQueue(), ErrorQueueName)));
    WriteScratch("in/a/junk.bin", std::string(300, '\xFE'));
    workspace.Activate(queue);
    for (int scan = 0; scan < 2; ++scan) {
        queue.Commands().Run(command::RescanNow);
        QApplication::processEvents();
    }
    // At once is on the next turn of the event loop: without it the error queue would list the job
    // only at scans of its own, which nothing here starts.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Listed(errors.GetQueue()).empty(); }, 30'000));
    EXPECT_EQ(queue.StatusPanes().at(0).text,
              "a was not printed. junk.bin is not a drawing that can be printed.");
    // It stays until the operator turns to the list.
    Plot("in/b/plan.plt");
    for (int scan = 0; scan < 2; ++scan)
        queue.Commands().Run(command::RescanNow);
    EXPECT_TRUE(queue.StatusPanes().at(0).text.startsWith("a was not printed."));
    Select(queue, 0);
    EXPECT_FALSE(queue.StatusPanes().at(0).text.contains("not printed"));
}

TEST_F(QueueWindows, AnErrorOrArchiveQueueOpenedLaterListsItsJobsAtOnce)
{
    QueueWindow& queue = OpenQueue("in");
    WriteScratch("in/a/junk.bin", std::string(300, '\xFE'));
    for (int scan = 0; scan < 2; ++scan)
        queue.Commands().Run(command::RescanNow);
    ASSERT_TRUE(platform::FileExists(Scratch("in/Error/00000001/a.JOB")));

    workspace.Activate(queue);
    ASSERT_TRUE(queue.Commands().Run(command::OpenErrorQueue));
    auto* errors = dynamic_cast<QueueWindow*>(workspace.Active());
    ASSERT_NE(errors, &queue);
    EXPECT_THAT(Listed(errors->GetQueue()), ElementsAre("a.JOB"));
    EXPECT_THAT(errors->GetQueue().Jobs().front()->item.Note, testing::StartsWith("junk.bin"));
}

TEST_F(QueueWindows, TheDeleteKeyKeepsTheFilesAndTheDeleteCommandDoesNot)
{
    QueueWindow& window = OpenQueue("in", {"a", "b", "c"});
    Select(window, 0);
    QTest::keyClick(&window.List(), Qt::Key_Delete);
    Select(window, 0);
    window.Commands().Run(command::DeleteJobs);
    Select(window, 0);
    QTest::keyClick(&window.List(), Qt::Key_Space);
    auto* editor = window.List().findChild<QLineEdit*>();
    ASSERT_TRUE(editor);
    editor->setText("new");
    QTest::keyClick(editor, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return boxes.Numbers().size() == 3; }));

    EXPECT_THAT(boxes.Numbers(), ElementsAre(60113, 60111, 60075));
    EXPECT_THAT(FilesIn("in"), ElementsAre("a/a.INI", "a/a.JOB", "a/plan.plt", "c/c.INI",
                                           "c/new.JOB", "c/plan.plt", "IN.Q", "PER_Q.INI"));
    workspace.Close(window);
    EXPECT_THAT(Listed(Queue(feature.Context(), Scratch("in/IN.Q"))), ElementsAre("new.JOB"));
}

TEST_F(QueueWindows, DraggingReordersCopiesAndMoves)
{
    QueueWindow& source = OpenQueue("in", {"a", "b", "c"});
    QueueWindow& target = OpenQueue("other");
    workspace.tileSubWindows();
    Drag(source.List(), 2, source.List(), RowPoint(source.List(), 0), Qt::LeftButton);
    EXPECT_THAT(Listed(source.GetQueue()), ElementsAre("c.JOB", "a.JOB", "b.JOB"));

    Drag(source.List(), 1, target.List(), {40, 100}, Qt::RightButton);
    Drag(source.List(), 2, target.List(), {40, 100}, Qt::LeftButton);
    EXPECT_THAT(boxes.Numbers(), ElementsAre(60111));
    EXPECT_THAT(Listed(source.GetQueue()), ElementsAre("c.JOB", "a.JOB"));
    EXPECT_FALSE(exists(Scratch("in/b")));
    EXPECT_EQ(target.GetQueue().Jobs().at(1)->item.Path, Scratch("other/00000002/b.JOB"));
}

TEST_F(QueueWindows, ADroppedJobKeepsItsWholePath)
{
    const std::string folder = std::string(90, 'x');
    OpenQueue(folder, {"a"});
    QueueWindow& window = OpenQueue("in");
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(Scratch(folder + "/a/a.JOB").c_str())});
    QDragEnterEvent enter({20, 60}, Qt::CopyAction, &files, Qt::LeftButton, {});
    QDropEvent drop({20, 60}, Qt::CopyAction, &files, Qt::LeftButton, {});
    QApplication::sendEvent(&window, &enter);
    QApplication::sendEvent(&window, &drop);
    EXPECT_THAT(Listed(window.GetQueue()), ElementsAre("a.JOB"));
}

TEST_F(QueueWindows, TheIncomingQueueOpensOnceThereIsOne)
{
    std::string failure;
    try {
        workspace.Commands().Run(cmd::QueueOpenIncoming);
    } catch (const platform::Error& error) {
        failure = error.what();
    }
    // The station has no drive D: yet, which the wizard could offer.
    EXPECT_THAT(failure,
                testing::StartsWith(R"(There is no incoming queue: D:\INCOMING\INCOMING.Q)"));
    EXPECT_THAT(failure, testing::HasSubstr("Drive D: of this station is the folder " +
                                            platform::DriveFolder('D')));
    EXPECT_EQ(workspace.Active(), nullptr);

    // Once the shop made it, the wizard makes the queue there.
    platform::CreateFolders(platform::DriveFolder('D'));
    test::WhenModal([](QWidget& widget) {
        auto& wizard = dynamic_cast<QWizard&>(widget);
        auto& drives = Child<QListWidget>(wizard, "drives");
        ASSERT_TRUE(drives.item(1)->text().startsWith("D:\\"));
        drives.setCurrentRow(1);
        wizard.next();
        wizard.next();
        wizard.next();
        wizard.button(QWizard::FinishButton)->click();
    });
    workspace.Commands().Run(cmd::QueueNew);
    workspace.Commands().Run(cmd::QueueOpenIncoming);
    auto* incoming = dynamic_cast<QueueWindow*>(workspace.Active());
    ASSERT_NE(incoming, nullptr);
    EXPECT_TRUE(platform::SamePath(incoming->Path(), R"(D:\INCOMING\Incoming.Q)"));
}

TEST_F(QueueWindows, ItsTitleAndItsSheetShowOnePriority)
{
    // A file without a priority of its own.
    auto& window = dynamic_cast<QueueWindow&>(
        *workspace.Open(MakeQueue("in", {.AutoPrint = true}, "[QADMIN]\nQFREQUENCY=30")));
    QApplication::processEvents();
    EXPECT_THAT(window.parentWidget()->windowTitle().toStdString(),
                HasSubstr("    Priority  5    "));
    test::Snapshot(frame, "queue-priority-title");

    QString shown;
    test::WhenModal([&](QWidget& sheet) {
        sheet.findChild<QTabWidget*>()->setCurrentIndex(1);
        shown = Child<QComboBox>(sheet, "priority").currentText();
        test::Snapshot(sheet, "queue-priority-sheet");
        test::Click(sheet, "cancel");
    });
    window.Commands().Run(command::Settings);
    EXPECT_EQ(shown, "5");
}

TEST_F(QueueWindows, APollingPeriodOutOfRangeIsRefusedOnceAndCorrected)
{
    QueueWindow& window = OpenQueue("in");
    window.GetQueue().SetSettings([&] {
        QueueSettings settings = window.GetQueue().Settings();
        settings.PollSeconds = 45;
        return settings;
    }());
    QString told;
    bool refused = false;
    test::WhenModal([&](QWidget& sheet) {
        sheet.findChild<QTabWidget*>()->setCurrentIndex(1);
        auto& period = Child<QSpinBox>(sheet, "pollSeconds");
        period.setFocus();
        test::Type(period, "5");
        test::WhenModal([&told](QWidget& box) {
            told = dynamic_cast<QMessageBox&>(box).text();
            dynamic_cast<QMessageBox&>(box).accept();
        });
        test::Click(sheet, "ok");
        refused = sheet.isVisible();
        EXPECT_EQ(period.value(), 10);
        test::Click(sheet, "ok");
    });
    window.Commands().Run(command::Settings);
    EXPECT_TRUE(refused);
    EXPECT_EQ(told, "The folder can be scanned every 10 to 600 seconds.");
    EXPECT_EQ(window.GetQueue().Settings().PollSeconds, 10);
}

TEST_F(QueueWindows, TheWizardMakesAQueueAndItsSheetSavesOnlyOnOk)
{
    test::WhenModal([](QWidget& widget) {
        auto& wizard = dynamic_cast<QWizard&>(widget);
        test::Snapshot(wizard, "queue-wizard-drive");
        wizard.next();
        wizard.next();
        test::Type(Child<QLineEdit>(wizard, "queueName"), "Night");
        wizard.back();
        wizard.next();
        wizard.next();
        Child<QCheckBox>(wizard, "autoPrint").setChecked(true);
        test::Snapshot(wizard, "queue-wizard-options");
        test::WhenModal([](QWidget& sheet) {
            test::Snapshot(sheet, "queue-printer");
            sheet.findChild<QTabWidget*>()->setCurrentIndex(1);
            Child<QSpinBox>(sheet, "pollSeconds").setValue(45);
            test::Type(Child<QLineEdit>(sheet, "configPassword"), "pass");
            test::Snapshot(sheet, "queue-administration");
            test::Click(sheet, "ok");
        });
        wizard.button(QWizard::FinishButton)->click();
    });
    workspace.Commands().Run(cmd::QueueNew);

    EXPECT_EQ(platform::ReadTextFile(R"(C:\INCOMING\LATEST.NUM)"), "00000000\r\n");
    const Queue stored(feature.Context(), R"(C:\INCOMING\Night.Q)");
    EXPECT_EQ(stored.Modes(), (QueueModes{.AutoPrint = true, .Scan = true}));
    EXPECT_EQ(std::pair(stored.Settings().PollSeconds, stored.Settings().Priority),
              std::pair(45, 5));
    EXPECT_NE(stored.Settings().DefaultPrinter, records::Destination::None);

    const std::string before = platform::ReadTextFile(R"(C:\INCOMING\PER_Q.INI)");
    bool sheetShown = false;
    for (const char* password : {"PASS", "pass"}) {
        test::WhenModal([password](QWidget& prompt) {
            test::Type(*prompt.findChild<QLineEdit*>(), password);
            test::Click(prompt, "ok");
        });
    }
    test::WhenModal([&](QWidget& sheet) {
        Child<QSpinBox>(sheet, "pollSeconds").setValue(99);
        sheetShown = true;
    });
    workspace.Commands().Run(command::Settings);
    EXPECT_TRUE(sheetShown);
    EXPECT_THAT(boxes.Numbers(), ElementsAre(61819));
    EXPECT_EQ(platform::ReadTextFile(R"(C:\INCOMING\PER_Q.INI)"), before);
}

TEST_F(QueueWindows, TheListingRepeatsItsHeadOnEachPage)
{
    for (int number = 10; number < 90; ++number)
        Plot(fmt::format("in/a/sheet{}.plt", number));
    QueueWindow& window = OpenQueue("in", {"a", "b"});
    window.List().selectAll();
    {
        QPdfWriter pages(Scratch("listing.pdf").c_str());
        PrintListing(window.GetQueue(), window.List().Selection(), pages);
    }
    const std::string text = test::Shell("gs -q -sDEVICE=txtwrite -o - listing.pdf | tr -d ' \\t'");
    EXPECT_THAT(text,
                testing::ContainsRegex(
                    "Page1a.*Acme.*Drawings:81.*Page1b.*Acme.*81sheet89.plt.*Page2a.*1plan.plt"));
}

} // namespace
} // namespace shopfloor::queues
