#include "controllerlink/settings.h"
#include "peers/controller/controller_simulator.h"
#include "platform/process.h"
#include "support/folders.h"

#include <gmock/gmock.h>

namespace controllerlink {
namespace {

using namespace std::chrono_literals;
using peers::ControllerState;
using testing::HasSubstr;

bool Eventually(const std::function<bool()>& holds)
{
    for (int i = 0; i < 3000 && !holds(); ++i)
        std::this_thread::sleep_for(10ms);
    return holds();
}

class Control : public testing::Test {
protected:
    void Connect(const peers::ControllerOptions& options = {})
    {
        ControllerKey().WriteDword("JVXDelay", 999);
        simulator_.emplace(test::Scratch("jobs"), options);
        ASSERT_TRUE(control_.ConnectAnonymously());
        ASSERT_TRUE(control_.RefreshAll());
    }

    void Change(const std::function<void(ControllerState&)>& edit)
    {
        simulator_->Service().Change(edit);
    }

    std::optional<peers::ControllerSimulator> simulator_;
    JVX_Control_Class control_;
};

TEST(StatusRecord, AnotherProcessPublishesItForAsLongAsItRuns)
{
    EXPECT_EQ(MaxLoadedMediaWidth(1), 0);
    platform::Process controller({.program = test::BinaryPath("ControllerSim")});
    ASSERT_TRUE(Eventually([] { return ReadStatusRecord().has_value(); }));
    EXPECT_EQ(MaxLoadedMediaWidth(1), 13600);
    EXPECT_EQ(MaxLoadedMediaWidth(3), 9354);
    EXPECT_EQ(MaxLoadedMediaWidth(2), 0);
    {
        platform::NamedSemaphore semaphore(records::ZkpControllerStatus::SemaphoreName, 1, 1);
        semaphore.Acquire();
        EXPECT_FALSE(ReadStatusRecord(20ms));
    }
    controller.Kill();
    EXPECT_FALSE(ReadStatusRecord());
}

TEST_F(Control, TheMonitorSetsTheStationUpAndWithdrawsTheRecordOfALostController)
{
    simulator_.emplace(test::Scratch("jobs"));
    platform::Process monitor({test::BinaryPath("ControllerMonitor"), {"klv150", "localhost"}});
    ASSERT_TRUE(Eventually([] { return ReadStatusRecord().has_value(); }));
    EXPECT_EQ(ReadControllerPrinterSettings(TextSetting::PrinterName), "KLV150");
    simulator_.reset();
    EXPECT_TRUE(Eventually([] { return !ReadStatusRecord(); }));
}

TEST_F(Control, ARecordCarriesFeedsAndFinishersToAnObjectWithoutConnection)
{
    Connect({.printer = "pelluna",
             .scanner = "DOVARIC_KRELLIN_SCA",
             .feeds = {{RollFeed}, {TrayFeed}, {RollFeed}, {1269}},
             .stackerBins = 3});
    Change([](auto& state) {
        state.devices[state.DeviceId(DeviceType::FoldingUnit)][DeviceAttribute::State] = 858;
    });
    ASSERT_TRUE(control_.RefreshDevices());
    const auto status = control_.BuildStatusRecord().value();
    EXPECT_EQ(status.FoldingUnit, records::FinisherStatus::Unusable);
    EXPECT_EQ(status.FinisherCount, 4);
    EXPECT_EQ(status.SorterUnits, -1);

    JVX_Control_Class loaded;
    loaded.LoadStatusRecord(status);
    EXPECT_FALSE(loaded.OpenConnection());
    for (JVX_Control_Class* control : {&control_, &loaded}) {
        EXPECT_EQ(control->GetPrinterModel(), Klv130);
        EXPECT_EQ(control->GetScannerModel(), Klv156);
        EXPECT_EQ(control->CountFeeds1270(), 2);
        EXPECT_EQ(control->GetFeedEntry(3)->Ordinal, 2);
        EXPECT_FALSE(control->GetFeedEntry(4)->Valid);
        EXPECT_EQ(control->GetFinisherCount(Unit::Belt), 2);
        EXPECT_EQ(control->GetFinisherCount(Unit::Stacker), 3);
    }
}

TEST_F(Control, ConditionsAreAskedForByTheDevicesId)
{
    Connect();
    Change([](ControllerState& state) {
        const int printer = state.DeviceId(DeviceType::PrinterEngine);
        state.devices.erase(0); // The table's indices are no longer the ids.
        state.devices[printer][DeviceAttribute::ErrorCount] = 2;
        state.devices[printer][DeviceAttribute::WarningCount] = 2;
        state.conditions[{jvx::SettingsClass::DeviceErrors, printer}] = {871, 882};
        state.conditions[{jvx::SettingsClass::DeviceWarnings, printer}] = {890, 892};
    });
    ASSERT_TRUE(control_.RefreshAll());
    EXPECT_EQ(control_.GetUnitStatus(Unit::PrinterEngine, DeviceQuery::Errors), 0x801);
    EXPECT_EQ(control_.GetUnitStatus(Unit::PrinterEngine, DeviceQuery::Warnings), 0x2);
    EXPECT_EQ(control_.GetUnitStatus(Unit::PrinterEngine, DeviceQuery::Waitings), 0);
}

TEST_F(Control, AChangedFeedIsReadAgainBeforeItsMessageAndKeepsItsNumber)
{
    Connect();
    std::vector<platform::WindowMessage> messages;
    platform::MessageWindow window([&](const auto& message) {
        messages.push_back(message);
        return 0;
    });
    EXPECT_FALSE(control_.SubscribeNotification(Notification::FeedChanged));
    control_.SetNotifyWindow(window.Id());
    EXPECT_FALSE(control_.SubscribeNotification(Notification(102)));

    for (const int size : {1232, 1233}) {
        ASSERT_TRUE(control_.SubscribeNotification(Notification::FeedChanged));
        EXPECT_FALSE(control_.SubscribeNotification(Notification::FeedChanged));
        Change([&](auto& state) { state.feeds[2][FeedAttribute::MediaSize] = size; });
        simulator_->Service().Notify(Notification::FeedChanged, 2, size);
        ASSERT_EQ(window.Dispatch(30s), 1);
        EXPECT_EQ(messages.back(), (platform::WindowMessage{0x40D, 2, size}));
        EXPECT_EQ(control_.GetFeedEntry(2)->MediaSize, size);
        EXPECT_EQ(control_.GetFeedEntry(2)->Ordinal, 2);
        EXPECT_EQ(control_.CountFeeds1270(), 3);
        // The next session forwards again.
        ASSERT_TRUE(control_.EndSession() && control_.Establish_Session());
    }
}

TEST_F(Control, JobsAndTheirLogsAreRead)
{
    Connect({.version = "220.0.2001.001"});
    Change([](ControllerState& state) {
        state.AddJob("Site plan", 2);
        state.AddJob("Elevation", 1);
        state.dataItems["/logging/4/5"] = "abcde";
    });
    EXPECT_EQ(control_.ListJobs(), (std::vector{1, 2}));
    JvxJobInfo info;
    EXPECT_EQ(control_.GetJobInfo(9, info), JVX_EJOBID);
    ASSERT_EQ(control_.GetJobInfo(1, info), JVX_OK);
    EXPECT_EQ(info.text20203, "Site plan");
    EXPECT_EQ(info.failureBits, 0x3FFu & ~0x104u);
    EXPECT_EQ(info.value225, -1);
    EXPECT_EQ(control_.GetJobSegmentInfo(1, 2).value().text30605, "Drawing 2");

    const int names = control_.DataEnumStart().value();
    std::string name;
    EXPECT_EQ(control_.DataEnumNext(names, name), JVX_OK);
    EXPECT_EQ(name, "1");
    EXPECT_TRUE(control_.DataEnumEnd(names));

    std::uint8_t block[3];
    ASSERT_TRUE(control_.DataOpen(4, 5));
    EXPECT_EQ(control_.DataRead(block), 3u);
    EXPECT_EQ(control_.DataRead(block), 2u);
    EXPECT_EQ(block[1], 'e');
    EXPECT_FALSE(control_.DataRead(block));
    EXPECT_TRUE(control_.CloseConnection());
}

TEST_F(Control, TheCallLogHoldsTheCallsButNoAccount)
{
    const auto log = test::WriteScratch("calls.log", "");
    StoreCallLog(log.string());
    Connect();
    Change([](auto& state) { state.accounts["operator"] = "sesame"; });
    EXPECT_FALSE(control_.SetCredentials("operator", std::string(128, 'x')));
    ASSERT_TRUE(control_.SetCredentials(std::nullopt, "sesame") && control_.Establish_Session());
    control_.CloseConnection();

    const std::string text = test::Slurp(log);
    EXPECT_THAT(text,
                HasSubstr("\t\tfeednr\t\t\t : 3\n\t\tattr_cnt\t : 7\n\t\tattrib[0]\t : 11200\n"));
    EXPECT_THAT(text, testing::EndsWith("--------- Close Connection -------\n"));
    EXPECT_THAT(text, Not(testing::AnyOf(HasSubstr("sesame"), HasSubstr("operator"))));
}

TEST_F(Control, ALostControllerFailsEveryLiveQueryAndClosingStillEndsTheThread)
{
    Connect();
    control_.SetNotifyWindow(0);
    ASSERT_TRUE(control_.SubscribeNotification(Notification::NewJob));
    simulator_.reset();
    EXPECT_EQ(control_.GetFeedCount(), -1);
    EXPECT_FALSE(control_.RefreshAll());
    EXPECT_FALSE(control_.BuildStatusRecord());
    control_.CloseConnection();
    Connect();
}

} // namespace
} // namespace controllerlink
