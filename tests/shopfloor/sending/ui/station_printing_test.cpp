#include "../../jobs/samples.h"
#include "../../shell/heard_station.h"
#include "../books.h"
#include "lanlink/transfer_client.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/ui/form_dialog.h"
#include "shopfloor/jobs/ui/job_feature.h"
#include "shopfloor/jobs/ui/job_window.h"
#include "shopfloor/logs/log_file.h"
#include "shopfloor/output/ui/job_printing.h"
#include "shopfloor/output/ui/print_feature.h"
#include "shopfloor/sending/ui/send_feature.h"
#include "shopfloor/sending/ui/station_send.h"
#include "shopfloor/settings/printer_options.h"
#include "shopfloor/shell/lan_link.h"
#include "shopfloor/shell/station.h"
#include "shopfloor/shell/ui/main_frame.h"
#include "support/private_lan.h"
#include "support/recording_sink.h"
#include "support/sqlite.h"
#include "support/ui/windows.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <fmt/format.h>

#include <atomic>
#include <iostream>
#include <thread>

#include <gmock/gmock.h>

namespace shopfloor::sending {
namespace {

using testing::ElementsAre;

shell::StationOptions WithPrivateLan()
{
    test::WritePrivateLanLink();
    return {.lanLinkLibrary = shell::LanLink::LibraryName};
}

/// The output that the plain print command follows, and the station it remembers, as a station
/// started now would find them: nothing is saved at an end.
std::pair<records::Destination, std::string> StoredChoice()
{
    Settings stored = Settings::Open();
    WorkingValues values;
    LoadGlobalPrinterOptions(stored, values);
    const auto remembered = shell::RememberedStation(values.Print.DefaultNetworkPrinter);
    return {static_cast<records::Destination>(values.Print.DefaultPrinter),
            remembered ? remembered->StationName : ""};
}

class StationPrintingTest : public testing::Test {
protected:
    test::RecordingSink sink;
    shell::Station station{WithPrivateLan()};
    shell::MainFrame frame{station};
    shell::Workspace& workspace = frame.GetWorkspace();
    SendFeature& feature = SendFeature::Of(workspace);
};

TEST_F(StationPrintingTest, ARememberedStationThatIsGoneGetsNothing)
{
    ASSERT_NE(station.Lan(), nullptr);
    records::StationRecord gone;
    gone.Address = 0x0100007F;
    gone.StationName = "PLOTB";
    gone.QueueName = "Shared";
    const std::vector<std::uint8_t> stored = records::Encode(gone);
    std::ranges::copy(stored, station.Values().Print.DefaultNetworkPrinter.begin());
    output::PrintFeature& printing = output::PrintFeature::Of(workspace);
    station.Values().Print.DefaultPrinter = static_cast<int>(records::Destination::LanStation);
    ASSERT_EQ(printing.Selected(), records::Destination::LanStation);

    jobs::JobWindow& window = jobs::JobFeature::Of(workspace).GetCurrentJobView();
    window.GetJob().AddFile(jobs::Plot("plan.plt"));
    {
        // Unattended, the failure is only logged.
        const platform::ScopedUnattended unattended;
        output::JobPrinting::Of(window).PrintTo(records::Destination::LanStation);
        EXPECT_EQ(printing.Selected(), records::Destination::LanStation);
    }
    // The operator is told, and the next print goes where the operator chose, to be told again.
    output::JobPrinting::Of(window).PrintTo(records::Destination::LanStation);
    EXPECT_THAT(sink.Numbers(), ElementsAre(61904));
    EXPECT_EQ(printing.Selected(), records::Destination::LanStation);
    // No command of a station that the table does not hold can run.
    EXPECT_FALSE(
        window.Commands().IsEnabled(36101 + static_cast<int>(station.Lan()->Stations().size())));
}

TEST(StationPrinting, AStationThatFellSilentDuringTheFormIsNamedAndGetsNothing)
{
    // The link is started once a process, and reads its period then.
    if (test::PrivateLanRuns())
        GTEST_SKIP() << "The LAN link was started by an earlier test with a longer period; this "
                        "test runs in a process of its own, as ctest runs it.";
    test::RecordingSink sink;
    test::WritePrivateLanLink([](platform::IniFile& ini) { ini.SetInt("LanLink", "Sleep", 1); });
    shell::Station station({.lanLinkLibrary = shell::LanLink::LibraryName});
    ASSERT_NE(station.Lan(), nullptr);
    shell::MainFrame frame{station};
    shell::Workspace& workspace = frame.GetWorkspace();
    SendFeature& feature = SendFeature::Of(workspace);
    records::StationRecord heard = test::HeardStation(station, "SHARED");
    heard.StationName = "PLOTA";
    const int index = test::Announce(station, heard);
    ASSERT_NE(index, 0);
    output::PrintFeature& printing = output::PrintFeature::Of(workspace);
    printing.Select(records::Destination::LanStation);
    jobs::JobWindow& window = jobs::JobFeature::Of(workspace).GetCurrentJobView();
    window.GetJob().AddFile(jobs::Plot("plan.plt"));

    // Unheard for three periods, it stays in the table, greyed.
    const auto listed = [&] {
        return records::StationRecord::IsAddress(station.Lan()->Stations().at(index - 1).Address);
    };
    for (int wait = 0; wait < 1000 && listed(); ++wait)
        QTest::qWait(10);
    ASSERT_FALSE(listed()) << "still heard after ten seconds";
    const std::size_t logged =
        std::filesystem::exists(platform::LogPath()) ? test::Slurp(platform::LogPath()).size() : 0;
    feature.PrintToStation(window, 36100 + index);
    EXPECT_THAT(
        sink.Texts(),
        ElementsAre("The station PLOTA-SHARED is not on the network now. Nothing was sent."));
    EXPECT_THAT(test::Slurp(platform::LogPath()).substr(logged),
                testing::HasSubstr("PLOTA-SHARED is not on the network now"));
    EXPECT_EQ(printing.Selected(), records::Destination::LanStation);
}

// Print To keeps its check where the operator put it, for this run and the next.
TEST_F(StationPrintingTest, AStationPrintThatSendsNothingLeavesTheOperatorsOutputAsItStood)
{
    ASSERT_NE(station.Lan(), nullptr);
    // A station heard on the link: this one, whose queue is shared.
    const test::HeardQueue heard = test::HearOwnSharedQueue(station);
    ASSERT_NE(heard.index, 0);
    output::PrintFeature& printing = output::PrintFeature::Of(workspace);
    printing.Select(records::Destination::RasterFile);
    ASSERT_EQ(printing.Selected(), records::Destination::RasterFile);
    EXPECT_EQ(StoredChoice().first, records::Destination::RasterFile);
    jobs::JobWindow& window = jobs::JobFeature::Of(workspace).GetCurrentJobView();
    const std::string plan = jobs::Plot("plan.plt");
    window.GetJob().AddFile(plan);
    const auto outputStands = [&](const char* send) {
        EXPECT_EQ(printing.Selected(), records::Destination::RasterFile) << send;
        EXPECT_EQ(station.Tree().GetSettingInt("PRINT/DEFAULTS/DEFAULTPRINTER"),
                  static_cast<int>(records::Destination::RasterFile))
            << send;
    };

    // The options sheet is cancelled.
    test::WhenModal([](QWidget& sheet) { static_cast<QDialog&>(sheet).reject(); });
    feature.PrintToStation(window, 36000 + heard.index);
    outputStands("cancelled");

    // A file of the job is missing as it is packed: told, and logged as every failed send is.
    std::filesystem::rename(plan, plan + ".away");
    feature.PrintToStation(window, 36100 + heard.index);
    std::filesystem::rename(plan + ".away", plan);
    EXPECT_FALSE(std::filesystem::exists(heard.folder + "/00000001"));
    ASSERT_EQ(sink.Texts().size(), 1u);
    EXPECT_THAT(test::Slurp(platform::LogPath()), testing::HasSubstr(sink.Texts().back()));
    outputStands("packing failed");

    // The job arrives: the plain print command follows the station from now on, also after a
    // kill.
    feature.PrintToStation(window, 36100 + heard.index);
    EXPECT_EQ(sink.Numbers().back(), 60136u);
    EXPECT_EQ(printing.Selected(), records::Destination::LanStation);
    EXPECT_EQ(StoredChoice(), std::pair(records::Destination::LanStation, heard.station));
}

TEST_F(StationPrintingTest, ASendIsBookedAsItArrivesBeforeTheOperatorIsTold)
{
    station.Tree().SetSettingBool("LOG/LOGGING", true);
    station.Tree().SetSettingBool("LOG/ODBCLOGGING", true);
    station.Reload();
    ASSERT_NE(station.Lan(), nullptr);
    const test::HeardQueue heard = test::HearOwnSharedQueue(station);
    ASSERT_NE(heard.index, 0);
    jobs::JobWindow& window = jobs::JobFeature::Of(workspace).GetCurrentJobView();
    window.GetJob().AddFile(jobs::Plot("plan.plt"));
    // The operator is away: the box may stand until the program ends.
    std::string bookedWhenTold = "not told";
    sink.onShow = [&](const platform::Box& box) {
        if (box.message.number == 60136)
            bookedWhenTold = test::BookedSets();
    };
    feature.PrintToStation(window, 36100 + heard.index);
    EXPECT_THAT(sink.Numbers(), ElementsAre(60136));
    EXPECT_THAT(bookedWhenTold, testing::StartsWith("12|1|"));
}

/// What the other station prints, in the sets of the station's sheet, is booked on its output.
TEST_F(StationPrintingTest, APrintIsBookedInTheSetsOfTheSheetOnTheStationsOutput)
{
    station.Tree().SetSettingBool("LOG/LOGGING", true);
    station.Tree().SetSettingBool("LOG/ODBCLOGGING", true);
    station.Reload();
    station.Values().Printer.Sets = 1;
    ASSERT_NE(station.Lan(), nullptr);
    const test::HeardQueue heard =
        test::HearOwnSharedQueue(station, [](records::StationRecord& record) {
            record.Flags = static_cast<std::uint32_t>(records::Destination::LanStation |
                                                      records::Destination::RasterFile);
        });
    ASSERT_NE(heard.index, 0);
    jobs::JobWindow& window = jobs::JobFeature::Of(workspace).GetCurrentJobView();
    window.GetJob().AddFile(jobs::Plot("plan.plt"));
    const auto printThreeSets = [&] {
        test::WhenModal([](QWidget& sheet) {
            test::Child<QSpinBox>(sheet, "sets").setValue(3);
            static_cast<QDialog&>(sheet).accept();
        });
        feature.PrintToStation(window, 36000 + heard.index);
        EXPECT_EQ(sink.Numbers().back(), 60136U);
        EXPECT_EQ(station.Values().Printer.Sets, 1);
    };
    printThreeSets();
    EXPECT_EQ(test::Sql(ledgerdb::CurrentPeriodFile(),
                        "select Type, NumberOfSets, PlotterType from SetAccounting"),
              "12|3|65");

    // A station without the database logs it as printed, in the same sets, also where its own
    // output writes files, of which a job printed there makes none.
    std::filesystem::remove(ledgerdb::CurrentPeriodFile());
    station.Tree().SetSettingBool("LOG/ODBCLOGGING", false);
    station.Reload();
    station.Values().Printer.Sets = 1;
    station.Values().Printer.CalsOutMode = records::OutputMode::File;
    printThreeSets();
    const logs::LogFile log = logs::LogFile::Load(ledgerdb::CurrentPeriodFile());
    ASSERT_EQ(log.jobs.size(), 1U);
    EXPECT_EQ(log.jobs[0].EntryKind, logs::EntryKind::Printed);
    EXPECT_EQ(log.jobs[0].Sets, 3U);
    EXPECT_EQ(station.Values().Printer.CalsOutMode, records::OutputMode::File);
}

/// With copies kept per drawing the other station prints each marked drawing in its own copies:
/// those are the sheets booked, in the one set of the run.
TEST_F(StationPrintingTest, APrintOfCopiesPerDrawingIsBookedInThoseCopies)
{
    station.Tree().SetSettingBool("LOG/LOGGING", true);
    station.Tree().SetSettingBool("LOG/ODBCLOGGING", true);
    station.Reload();
    station.Values().Printer.UseCopiesField = true;
    station.Values().Printer.Sets = 1;
    ASSERT_NE(station.Lan(), nullptr);
    const test::HeardQueue heard = test::HearOwnSharedQueue(station);
    ASSERT_NE(heard.index, 0);
    jobs::JobWindow& window = jobs::JobFeature::Of(workspace).GetCurrentJobView();
    jobs::Job& job = window.GetJob();
    job.AddFile(jobs::Plot("plan.plt"))->Copies = 2;
    job.AddFile(jobs::Plot("elevation.plt"))->Copies = 3;
    records::Image* unmarked = job.AddFile(jobs::Plot("detail.plt"));
    unmarked->Copies = 4;
    unmarked->Visible = false;
    feature.PrintToStation(window, 36100 + heard.index);
    EXPECT_THAT(sink.Numbers(), ElementsAre(60136));
    EXPECT_EQ(test::Sql(ledgerdb::CurrentPeriodFile(),
                        "select Type, NumberOfSets, NumberOfSheets from SetAccounting"),
              "12|1|5");
}

TEST_F(StationPrintingTest, AMistypedPasswordAsksAgainAndASentJobSaysSo)
{
    ASSERT_NE(station.Lan(), nullptr);
    const test::HeardQueue heard =
        test::HearOwnSharedQueue(station, [](records::StationRecord& record) {
            record.Level1Password = records::ComplementPassword("secret");
        });
    ASSERT_NE(heard.index, 0);
    jobs::JobWindow& window = jobs::JobFeature::Of(workspace).GetCurrentJobView();
    window.GetJob().AddFile(jobs::Plot("plan.plt"));
    int prompts = 0;
    for (const char* typed : {"wrong", "secret"}) {
        test::WhenModal([&prompts, typed](QWidget& dialog) {
            ++prompts;
            test::Child<QLineEdit>(dialog, "password").setText(typed);
            static_cast<QDialog&>(dialog).accept();
        });
    }
    feature.PrintToStation(window, 36100 + heard.index);
    EXPECT_EQ(prompts, 2);
    EXPECT_THAT(sink.Numbers(), ElementsAre(61819, 60136));
    EXPECT_EQ(sink.Texts().back(), "The job has been sent to " + heard.line + ".");
    EXPECT_TRUE(std::filesystem::exists(heard.folder + "/00000002"));

    // Cancel, not a wrong password, gives the print up.
    test::WhenModal([](QWidget& dialog) { static_cast<QDialog&>(dialog).reject(); });
    StationPrinting fresh(workspace);
    fresh.PrintToStation(window, 36100 + heard.index);
    EXPECT_THAT(sink.Numbers(), ElementsAre(61819, 60136));
}

TEST_F(StationPrintingTest, TheOptionsSheetSaysThatItSetsHowTheOtherStationPrints)
{
    ASSERT_NE(station.Lan(), nullptr);
    const test::HeardQueue heard = test::HearOwnSharedQueue(station);
    ASSERT_NE(heard.index, 0);
    jobs::JobWindow& window = jobs::JobFeature::Of(workspace).GetCurrentJobView();
    window.GetJob().AddFile(jobs::Plot("plan.plt"));
    QString note;
    test::WhenModal([&note](QWidget& sheet) {
        if (const auto* shown = sheet.findChild<QLabel*>("ownerNote"))
            note = shown->text();
        test::Snapshot(sheet, "station-options");
        static_cast<QDialog&>(sheet).accept();
    });
    feature.PrintToStation(window, 36000 + heard.index);
    EXPECT_THAT(note.toStdString(),
                testing::StartsWith("These settings go with the job to " + heard.line +
                                    " and say how it prints "
                                    "there."));
    EXPECT_TRUE(std::filesystem::exists(heard.folder + "/00000002"));

    // The window's later dialogs are its own again.
    const platform::ui::FormDialog later("Later", &window);
    EXPECT_EQ(later.findChild<QLabel*>("ownerNote"), nullptr);
}

// What the station's queue decides is shown greyed, and the note names each of it.
TEST_F(StationPrintingTest, TheOptionsSheetGreysWhatTheOtherStationsQueueDecides)
{
    ASSERT_NE(station.Lan(), nullptr);
    const test::HeardQueue heard =
        test::HearOwnSharedQueue(station, [](records::StationRecord& record) {
            record.Flags = static_cast<std::uint32_t>(records::Destination::LanStation) |
                           static_cast<std::uint32_t>(records::Destination::RasterFile);
        });
    ASSERT_NE(heard.index, 0);
    // This station's own sheets go to files, which greys its copies; the other station's queue
    // may print them on a printer, so there the copies are live.
    station.Values().Printer.CalsOutMode = records::OutputMode::File;
    jobs::JobWindow& window = jobs::JobFeature::Of(workspace).GetCurrentJobView();
    window.GetJob().AddFile(jobs::Plot("plan.plt"));
    QString note;
    std::vector<std::string> live;
    bool copiesLive = false;
    test::WhenModal([&](QWidget& sheet) {
        if (const auto* shown = sheet.findChild<QLabel*>("ownerNote"))
            note = shown->text();
        for (const char* name : {"mode", "printer", "port", "folder", "writeJob", "writeToQueue"}) {
            const auto* control = sheet.findChild<QWidget*>(name);
            if (!control || control->isEnabled())
                live.emplace_back(name);
        }
        if (test::Child<QWidget>(sheet, "browse").isEnabled())
            live.emplace_back("browse");
        copiesLive = test::Child<QWidget>(sheet, "useCopies").isEnabled() &&
                     test::Child<QWidget>(sheet, "sets").isEnabled();
        test::Snapshot(sheet, "station-output-options");
        static_cast<QDialog&>(sheet).accept();
    });
    feature.PrintToStation(window, 36000 + heard.index);
    EXPECT_THAT(live, testing::IsEmpty()) << "left live or missing";
    EXPECT_TRUE(copiesLive) << "the settings that travel with the job stay live";
    EXPECT_THAT(note.toStdString(), testing::HasSubstr("this sheet's printer, port and folder, "
                                                       "\"Write a job file\" and \"The folder is "
                                                       "a queue\" are not used there"));
    EXPECT_TRUE(std::filesystem::exists(heard.folder + "/00000002"));

    // Over the same window, a sheet of this station's own keeps them live.
    platform::ui::Sheet own("Own", &window);
    auto* page = new platform::ui::Form("Output");
    bool writeJob = false;
    auto* check = page->AddCheck("writeJob", "Write a job file", writeJob);
    own.AddPage(std::unique_ptr<platform::ui::Form>(page));
    test::WhenModal([](QWidget& sheet) { static_cast<QDialog&>(sheet).accept(); });
    own.Run();
    EXPECT_TRUE(check->isEnabled());
}

TEST_F(StationPrintingTest, AStationThatRefusesTheJobIsNamedAndLogged)
{
    ASSERT_NE(station.Lan(), nullptr);
    // A folder that the station does not share: its server refuses what is sent there.
    const std::string elsewhere = test::Scratch("elsewhere").string();
    const test::HeardQueue heard = test::HearOwnSharedQueue(
        station, [&](records::StationRecord& record) { record.Folder = elsewhere; });
    ASSERT_NE(heard.index, 0);
    output::PrintFeature& printing = output::PrintFeature::Of(workspace);
    printing.Select(records::Destination::RasterFile);
    jobs::JobWindow& window = jobs::JobFeature::Of(workspace).GetCurrentJobView();
    window.GetJob().AddFile(jobs::Plot("plan.plt"));
    feature.PrintToStation(window, 36100 + heard.index);

    const std::string told = fmt::format("The job could not be sent to {0}. {0} refused the job. "
                                         "Its log says why. Nothing was printed there; the job is "
                                         "still here.",
                                         heard.line);
    EXPECT_THAT(sink.Texts(), ElementsAre(told));
    EXPECT_THAT(test::Slurp(platform::LogPath()),
                testing::HasSubstr(told + " (LAN link result -7)"));
    // Print To keeps the operator's output.
    EXPECT_EQ(printing.Selected(), records::Destination::RasterFile);
    EXPECT_EQ(station.Tree().GetSettingInt("PRINT/DEFAULTS/DEFAULTPRINTER"),
              static_cast<int>(records::Destination::RasterFile));
}

TEST_F(StationPrintingTest, ASendWaitsLiveBehindTheWaitWindowUntilTheOperatorStopsIt)
{
    jobs::JobWindow& window = jobs::JobFeature::Of(workspace).GetCurrentJobView();
    window.GetJob().AddFile(jobs::Plot("plan.plt"));
    // The station takes the files, then accepts the connection for the last and does not answer
    // until it is released; then it gives `answer`. Meanwhile the link asks its watcher whether
    // to go on, as it does while a station keeps it waiting, and stops when told if `hearsStop`.
    std::atomic<bool> released = false, hearsStop = true;
    std::atomic<int> dropped = 0, answer = 0;
    const delivery::SendFile silent = [&](const std::string& path, int job,
                                          platform::Progress* watcher) {
        if (path.empty()) {
            dropped = job;
            return 0;
        }
        if (job != -5)
            return 5;
        for (int wait = 0; wait < 2000 && !released; ++wait) {
            if (!watcher->Report({}) && hearsStop)
                return static_cast<int>(lanlink::Cancelled);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return answer.load();
    };
    QString note;
    bool modal = true;
    QTimer looks;
    QObject::connect(&looks, &QTimer::timeout, [&] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top->objectName() == "transferWaitDialog" && top->isVisible()) {
                note = test::Child<QLabel>(*top, "note").text();
                modal = top->isModal() || QApplication::activeModalWidget() != nullptr;
                test::Snapshot(*top, "station-wait");
                test::Click(*top, "cancel");
            }
        }
    });
    looks.start(50);
    const auto stopSend = [&](int finally) {
        released = false;
        dropped = 0;
        answer = finally;
        note.clear();
        delivery::LanSendResult sent;
        StationSend sender(std::chrono::milliseconds(200));
        const auto start = std::chrono::steady_clock::now();
        sent = sender.Send(
            &window, std::make_unique<delivery::JobPackage>(window.GetJob(), "J.JOB"), silent,
            "PLOTB-Q", R"(\\PLOTB\D$\INCOMING\INCOMING.Q)", window.GetJob().Path(), "plan.job");
        // Stopped at once: a send that waited for the silent station would take twenty seconds.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(15));
        released = true;
        return sent;
    };

    const delivery::LanSendResult stopped = stopSend(lanlink::NoReply);
    EXPECT_TRUE(stopped.cancelled);
    EXPECT_FALSE(stopped.delivered || stopped.failure);
    EXPECT_THAT(note.toStdString(), testing::StartsWith("PLOTB-Q does not answer."));
    EXPECT_FALSE(modal);
    // The link gave up, and had the job that it had begun dropped there: on the send's own
    // thread, which lives on after the window.
    EXPECT_TRUE(QTest::qWaitFor([&] { return dropped == 5; }, 30'000));
    EXPECT_TRUE(sink.Texts().empty());
    EXPECT_THAT(test::Slurp(platform::LogPath()),
                testing::HasSubstr(
                    "Sending plan.job to PLOTB-Q was stopped by the operator; the job is still "
                    "here."));

    // A station that had the whole job before the link heard of the stop: the operator learns it.
    hearsStop = false;
    EXPECT_TRUE(stopSend(5).cancelled);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !sink.Texts().empty(); }, 30'000));
    EXPECT_EQ(dropped, 0);
    EXPECT_THAT(sink.Texts(), ElementsAre("The job reached PLOTB-Q after all, although sending it "
                                          "was stopped: it may print there."));

    // The program ends while a stopped send still waits for the link: a window says so, and the
    // end waits for the link to let go, here without the job.
    QString ending;
    QObject::connect(&looks, &QTimer::timeout, [&] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top->objectName() == "sendsEnding" && top->isVisible() && !released) {
                ending = test::Child<QLabel>(*top, "note").text();
                test::Snapshot(*top, "station-send-ending");
                released = true;
            }
        }
    });
    {
        StationSend sender(std::chrono::milliseconds(200));
        released = false;
        answer = lanlink::NoReply;
        EXPECT_TRUE(sender
                        .Send(&window,
                              std::make_unique<delivery::JobPackage>(window.GetJob(), "J.JOB"),
                              silent, "PLOTB-Q", R"(\\PLOTB\D$\INCOMING\INCOMING.Q)",
                              window.GetJob().Path(), "plan.job")
                        .cancelled);
    }
    EXPECT_TRUE(released);
    EXPECT_EQ(ending, "PLOTB-Q");
    EXPECT_THAT(test::Slurp(platform::LogPath()),
                testing::HasSubstr("ShopFloor ends once the link has let go of PLOTB-Q"));
    QTest::qWait(100);
    EXPECT_EQ(sink.Texts().size(), 1U) << "told of a job that did not arrive";
}

TEST(StationPrintingWithoutTheLan, SaysWhyThePlainPrintCommandSendsNothing)
{
    test::RecordingSink sink;
    shell::Station station;
    ASSERT_EQ(station.Lan(), nullptr);
    shell::MainFrame frame{station};
    shell::Workspace& workspace = frame.GetWorkspace();
    SendFeature::Of(workspace);
    jobs::JobWindow& window = jobs::JobFeature::Of(workspace).GetCurrentJobView();
    window.GetJob().AddFile(jobs::Plot("plan.plt"));
    output::JobPrinting& printing = output::JobPrinting::Of(window);
    printing.PrintTo(records::Destination::LanStation);

    records::StationRecord remembered;
    remembered.Address = 0x0100007F;
    remembered.StationName = "PLOTB";
    std::ranges::copy(records::Encode(remembered),
                      station.Values().Print.DefaultNetworkPrinter.begin());
    printing.PrintTo(records::Destination::LanStation);
    EXPECT_THAT(sink.Numbers(), ElementsAre(61906, 61904));
}

/// The printing station of a LAN of two; tests/station/sending/print_on_station.py runs it, with
/// the other station in a network namespace of its own, and names that one and its send password.
class StationOnTheLan : public testing::Test {
protected:
    void SetUp() override
    {
        if (!other || !password)
            GTEST_SKIP() << "Only on a LAN with another station.";
        station.emplace(shell::StationOptions{.lanLinkLibrary = shell::LanLink::LibraryName});
        ASSERT_NE(station->Lan(), nullptr);
        frame.emplace(*station);
        for (int wait = 0; wait < 600 && index == 0; ++wait) {
            const auto stations = station->Lan()->Stations();
            for (std::size_t at = 0; at < stations.size(); ++at) {
                if (stations[at].StationName == other &&
                    records::StationRecord::IsAddress(stations[at].Address))
                    index = static_cast<int>(at) + 1;
            }
            QTest::qWait(100);
        }
        ASSERT_NE(index, 0) << "the other station was not heard";
    }

    /// The current job window, with a plot added.
    jobs::JobWindow& WindowWithAPlan()
    {
        jobs::JobWindow& window = jobs::JobFeature::Of(frame->GetWorkspace()).GetCurrentJobView();
        window.GetJob().AddFile(jobs::Plot("plan.plt"));
        return window;
    }

    /// The next access dialog gets the send password.
    void TypeThePasswordWhenAsked() const
    {
        test::WhenModal([this](QWidget& dialog) {
            test::Child<QLineEdit>(dialog, "password").setText(password);
            static_cast<QDialog&>(dialog).accept();
        });
    }

    const char* other = std::getenv("SHOPFLOOR_OTHER_STATION");
    const char* password = std::getenv("SHOPFLOOR_OTHER_PASSWORD");
    test::RecordingSink sink;
    std::optional<shell::Station> station;
    std::optional<shell::MainFrame> frame;
    /// The other station's place in the table of this station's LAN link, from 1.
    int index = 0;
};

TEST_F(StationOnTheLan, GetsStationPrintsAfterOneAccessPrompt)
{
    shell::Workspace& workspace = frame->GetWorkspace();
    SendFeature& feature = SendFeature::Of(workspace);
    const StationPrinting remembered(workspace);

    jobs::JobWindow& window = jobs::JobFeature::Of(workspace).GetCurrentJobView();
    window.GetJob().AddFile(jobs::Plot("plan.plt"));
    int prompts = 0;
    const auto answer = [&](std::string text) {
        test::WhenModal([&prompts, text](QWidget& dialog) {
            ++prompts;
            test::Child<QLineEdit>(dialog, "password").setText(QString::fromStdString(text));
            static_cast<QDialog&>(dialog).accept();
        });
    };
    const int withJobOptions = 36100 + index;

    // A mistyped password asks again.
    answer("wrong");
    answer(password);
    feature.PrintToStation(window, withJobOptions);
    EXPECT_EQ(prompts, 2);
    const auto sent = testing::Eq(60136u);
    EXPECT_THAT(sink.Numbers(), ElementsAre(61819, sent));
    ASSERT_TRUE(remembered.Remembered());
    EXPECT_EQ(output::PrintFeature::Of(workspace).Selected(), records::Destination::LanStation);

    // The kept access text serves the next print, and the plain print command's, which takes
    // the options from the settings dialog of the station's printer.
    feature.PrintToStation(window, withJobOptions);
    bool optionsAsked = false;
    test::WhenModal([&optionsAsked](QWidget& dialog) {
        optionsAsked = true;
        static_cast<QDialog&>(dialog).accept();
    });
    output::JobPrinting::Of(window).PrintTo(records::Destination::LanStation);
    EXPECT_TRUE(optionsAsked);
    EXPECT_EQ(prompts, 2);
    EXPECT_THAT(sink.Numbers(), ElementsAre(61819, sent, sent, sent));

    // The station list has changed since: the station of that name is found where it is now.
    records::StationRecord moved = *remembered.Remembered();
    moved.Address = 0x0909090A;
    std::ranges::copy(records::Encode(moved),
                      station->Values().Print.DefaultNetworkPrinter.begin());
    test::WhenModal([](QWidget& dialog) { static_cast<QDialog&>(dialog).accept(); });
    output::JobPrinting::Of(window).PrintTo(records::Destination::LanStation);
    EXPECT_EQ(prompts, 2);
    EXPECT_EQ(output::PrintFeature::Of(workspace).Selected(), records::Destination::LanStation);

    // Unattended, as a DDE client prints, nobody is there for the settings dialog: the job goes
    // with the options as they stand.
    bool askedUnattended = false;
    {
        const platform::ScopedUnattended unattended;
        const test::IfModal watch([&askedUnattended](QWidget& dialog) {
            askedUnattended = true;
            static_cast<QDialog&>(dialog).reject();
        });
        output::JobPrinting::Of(window).PrintTo(records::Destination::LanStation);
    }
    EXPECT_FALSE(askedUnattended);
    EXPECT_EQ(output::PrintFeature::Of(workspace).Selected(), records::Destination::LanStation);
    EXPECT_THAT(sink.Numbers(), ElementsAre(61819, sent, sent, sent, sent));

    // A station of another name is another station: nothing goes.
    records::StationRecord renamed = *remembered.Remembered();
    renamed.StationName = "PLOTZ";
    const std::vector<std::uint8_t> stored = records::Encode(renamed);
    std::ranges::copy(stored, station->Values().Print.DefaultNetworkPrinter.begin());
    output::JobPrinting::Of(window).PrintTo(records::Destination::LanStation);
    EXPECT_THAT(sink.Numbers(), ElementsAre(61819, sent, sent, sent, sent, 61904));
}

/// Three sets chosen on the sheet of the other station's printer are booked here as three sets on
/// that station's output; print_on_station.py sees that the other station printed three.
TEST_F(StationOnTheLan, BooksThePrintInTheSetsOfTheSheetOnTheStationsOutput)
{
    station->Tree().SetSettingBool("LOG/LOGGING", true);
    station->Tree().SetSettingBool("LOG/ODBCLOGGING", true);
    station->Reload();
    station->Values().Printer.Sets = 1;
    jobs::JobWindow& window = WindowWithAPlan();
    TypeThePasswordWhenAsked();
    test::WhenModal([](QWidget& sheet) {
        test::Child<QSpinBox>(sheet, "sets").setValue(3);
        static_cast<QDialog&>(sheet).accept();
    });
    SendFeature::Of(frame->GetWorkspace()).PrintToStation(window, 36000 + index);
    ASSERT_THAT(sink.Numbers(), ElementsAre(60136));
    const std::uint32_t output = station->Lan()->Stations().at(index - 1).Flags;
    EXPECT_NE(output, 0U);
    EXPECT_EQ(test::Sql(ledgerdb::CurrentPeriodFile(),
                        "select Type, NumberOfSets, PlotterType from SetAccounting"),
              fmt::format("12|3|{}", output & 0xFFFF));
}

/// A marked file that the other station would not take stops the send before anything goes, and
/// is named; print_on_station.py sees that the other station heard nothing of the job.
TEST_F(StationOnTheLan, NamesAFileThatCannotGoBeforeAnythingGoes)
{
    shell::Workspace& workspace = frame->GetWorkspace();
    jobs::JobWindow& window = WindowWithAPlan();
    // The access text, asked for once, serves the next print too.
    TypeThePasswordWhenAsked();
    const auto print = [&] {
        SendFeature::Of(workspace).PrintToStation(window, 36100 + index);
        EXPECT_NE(output::PrintFeature::Of(workspace).Selected(), records::Destination::LanStation);
        const std::string told = sink.Texts().back();
        EXPECT_THAT(told, testing::StartsWith(fmt::format("The job was not sent to {}-", other)));
        EXPECT_THAT(test::Slurp(platform::LogPath()), testing::HasSubstr(told));
        return told;
    };

    // A plotting program's settings file, which the job window adds as an unknown file, marked
    // for printing by the operator.
    const std::string plotrc = test::WriteScratch(".plotrc", "pen 1 0.35 black\n").string();
    records::Image* dotFile = window.GetJob().AddFile(plotrc);
    dotFile->Visible = true;
    EXPECT_THAT(print(), testing::HasSubstr(plotrc + " cannot be stored there, because its name "
                                                     "begins with a dot"));
    dotFile->Visible = false;

    // A drawing whose request, "START|job|name|size|folder" with the folder of the other
    // station's queue, comes to a character more than a station reads.
    const std::string folder = station->Lan()->Stations().at(index - 1).Folder;
    const std::size_t name = 256 - std::string_view("START|00000000||3|").size() - folder.size();
    const std::string longer =
        test::WriteScratch(std::string(name - 4, 'n') + ".plt", "IN;").string();
    window.GetJob().AddFile(longer)->Visible = true;
    EXPECT_THAT(print(), testing::HasSubstr(longer + " cannot be stored there, because the "
                                                     "request, which names the file and the "
                                                     "folder of the queue, comes to more than"));
    EXPECT_THAT(sink.Numbers(), ElementsAre(60137, 60137));
}

/// This station sending to another over a slow link; the LAN rows of the hostile table run it in a
/// network namespace of its own, and name the link's near end (the other station, as this one
/// reaches it), the other station's queue folder and send password, the drawing, and what must
/// come of the send: "prints" or "fails". It says what the windows showed in a line of its own.
class StationOverASlowLink : public testing::Test {
protected:
    void SetUp() override
    {
        for (const char* wanted : {address, folder, password, drawing, outcome}) {
            if (!wanted)
                GTEST_SKIP() << "Only on a slow link to another station.";
        }
        // The other station's transfer server listens at the link's usual port.
        test::WritePrivateLanLink(
            [](platform::IniFile& ini) { ini.SetInt("Vendrask", "NrPort", 7654); });
        station.emplace(shell::StationOptions{.lanLinkLibrary = shell::LanLink::LibraryName});
        station->Tree().SetSettingBool("LOG/LOGGING", true);
        station->Tree().SetSettingBool("LOG/ODBCLOGGING", true);
        station->Reload();
        ASSERT_NE(station->Lan(), nullptr);
        frame.emplace(*station);
        records::StationRecord heard = test::HeardStation(*station, "SHARED");
        heard.StationName = "PLOTA";
        const auto near = platform::Ipv4::Parse(address);
        ASSERT_TRUE(near);
        const auto parts = near->Parts();
        heard.Address = parts[0] | parts[1] << 8 | parts[2] << 16 | std::uint32_t{parts[3]} << 24;
        heard.Folder = folder;
        heard.Level1Password = records::ComplementPassword(password);
        ASSERT_TRUE(test::Announce(*station, heard));
    }

    const char* address = std::getenv("SHOPFLOOR_SLOW_STATION");
    const char* folder = std::getenv("SHOPFLOOR_SLOW_FOLDER");
    const char* password = std::getenv("SHOPFLOOR_SLOW_PASSWORD");
    const char* drawing = std::getenv("SHOPFLOOR_SLOW_DRAWING");
    const char* outcome = std::getenv("SHOPFLOOR_SLOW_OUTCOME");
    test::RecordingSink sink;
    std::optional<shell::Station> station;
    std::optional<shell::MainFrame> frame;
};

// The progress window counts what the other station has taken, so that it reaches the end only
// once that station has the whole job, and the wait window calls the station silent only when it
// takes nothing. A send that the other station cut short is neither booked nor called sent.
TEST_F(StationOverASlowLink, ShowsWhatTheOtherStationTookAndBooksOnlyWhatItHasWhole)
{
    shell::Workspace& workspace = frame->GetWorkspace();
    jobs::JobWindow& window = jobs::JobFeature::Of(workspace).GetCurrentJobView();
    window.GetJob().AddFile(drawing);
    test::WhenModal([&](QWidget& dialog) {
        test::Child<QLineEdit>(dialog, "password").setText(password);
        static_cast<QDialog&>(dialog).accept();
    });
    // Every tenth of a second: whether the wait window shows, and the whole job's bar.
    const auto started = std::chrono::steady_clock::now();
    const auto now = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    };
    std::vector<std::pair<double, int>> bars;
    std::vector<double> waits;
    int looked = 0;
    QTimer looks;
    QObject::connect(&looks, &QTimer::timeout, [&] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (!top->isVisible())
                continue;
            if (top->objectName() == "transferWaitDialog") {
                waits.push_back(now());
                test::Snapshot(*top, "station-send-slow-wait");
            } else if (top->objectName() == "progress" && top->findChild<QProgressBar*>("jobBar")) {
                bars.emplace_back(now(), test::Child<QProgressBar>(*top, "jobBar").value());
                if (++looked % 50 == 10)
                    test::Snapshot(*top, QString("station-send-slow-%1").arg(looked / 50));
            }
        }
    });
    looks.start(100);
    SendFeature::Of(workspace).PrintToStation(window, 36101);
    looks.stop();
    const double ended = now();

    std::string shown;
    for (const auto& [at, value] : bars)
        shown += fmt::format("{}[{:.1f},{}]", shown.empty() ? "" : ",", at, value);
    std::string waited;
    for (const double at : waits)
        waited += fmt::format("{}{:.1f}", waited.empty() ? "" : ",", at);
    std::cout << fmt::format("SLOW-SEND {{\"ended\": {:.1f}, \"waits\": [{}], \"bars\": [{}], "
                             "\"told\": \"{}\", \"booked\": \"{}\"}}\n",
                             ended, waited, shown, sink.Texts().empty() ? "" : sink.Texts().back(),
                             test::BookedSets().empty() ? "" : "booked")
              << std::flush;
    if (std::string_view(outcome) == "prints") {
        EXPECT_THAT(waits, testing::IsEmpty()) << "the wait window showed over a link that moves";
        // The whole only as the send ends, once the other station has all of it: a bar that
        // counted what left this station would show it five seconds sooner on this link.
        for (const auto& [at, value] : bars)
            EXPECT_TRUE(value < 100 || ended - at < 3.0) << "100 % at " << at << " s of " << ended;
        EXPECT_THAT(sink.Texts(), ElementsAre("The job has been sent to PLOTA-SHARED."));
        EXPECT_THAT(test::BookedSets(), testing::StartsWith("12|1|"));
        EXPECT_GT(bars.size(), 50u) << "the progress window showed the send";
    } else {
        ASSERT_EQ(sink.Texts().size(), 1u);
        EXPECT_THAT(sink.Texts().back(),
                    testing::StartsWith("The job could not be sent to PLOTA-SHARED."));
        EXPECT_EQ(test::BookedSets(), "") << "a job that the station cut short is not booked";
    }
}

} // namespace
} // namespace shopfloor::sending
