// A job's whole way: from its window, through the real print host, to the simulated controller.

#include "controllerlink/settings.h"
#include "peers/controller/controller_simulator.h"
#include "platform/station.h"
#include "plotengine/print_rig.h"
#include "shopfloor/jobs/ui/job_feature.h"
#include "shopfloor/jobs/ui/job_window.h"
#include "shopfloor/output/controller/controller_destination.h"
#include "shopfloor/output/print_shop.h"
#include "shopfloor/output/ui/job_printing.h"
#include "shopfloor/output/ui/print_feature.h"
#include "shopfloor/shell/ui/main_frame.h"
#include "station/running_copy.h"
#include "station/running_host.h"
#include "support/ui/windows.h"

#include <QComboBox>
#include <QSpinBox>
#include <QTabWidget>

namespace shopfloor::output {
namespace {

using controllerlink::ControllerKey;
using peers::LpdFault;
using records::Destination;
using test::Child;
using test::Click;
using test::Eventually;
using testing::ElementsAre;
using testing::HasSubstr;

struct InstalledController : peers::ControllerSimulator {
    InstalledController() : ControllerSimulator(test::Scratch("received")) { Install(); }
};

class ControllerRoad : public testing::Test {
protected:
    ControllerRoad()
    {
        station.Values().Printer.ReverseCollation = false;
        station.Values().Drawing.Units = records::Units::Millimetres;
        for (int width = 3200; const char* name : {"a.tif", "b.tif", "c.tif"}) {
            records::Image& drawing = *job.AddFile(test::Picture(name, width += 320, 3200));
            drawing.PaperWidth = drawing.Width;
            drawing.PaperHeight = drawing.Height;
            drawing.PaperRule = records::PaperRule::Keep;
            drawing.Scale = 1;
        }
        request.options = queue.NewSet().Options;
        request.options.Sets = 1;
    }

    bool Pending() { return feature.Service().Handoff().IsPending(); }

    /// As a queue prints. Gives the result that the engine reports.
    std::int64_t PrintAndWait()
    {
        const PrintResult result = feature.Service().Print(job, request);
        EXPECT_TRUE(result.handedOver) << result.problem;
        return result.handedOver ? queue.NextResult() : -1;
    }

    std::string Sizes(const peers::ReceivedJob& received)
    {
        return test::Shell("identify -quiet -format '%m %w ' " + received.folder + "/[0-9]*");
    }

    InstalledController controller;
    std::optional<platform::Process> host = test::StartHost({"--output", "controller"});
    test::RecordingSink boxes;
    shell::Station station;
    shell::MainFrame frame{station};
    PrintFeature& feature = PrintFeature::Of(frame.GetWorkspace());
    jobs::JobWindow& window = jobs::JobFeature::Of(frame.GetWorkspace()).GetCurrentJobView();
    jobs::Job& job = window.GetJob();
    test::WaitingQueue queue;
    PrintRequest request{.destination = Destination::Controller, .fromQueue = true};
};

TEST_F(ControllerRoad, TheFinishingChosenInTheSheetIsInTheTicket)
{
    controller.SetFault(LpdFault::Slow);
    job.Drawings()[1]->Copies = 4;
    const records::PrinterOptions general = station.Values().Printer;
    test::WhenModal([](QWidget& sheet) {
        Child<QSpinBox>(sheet, "sets").setValue(2);
        Click(sheet, "feed4");
        Child<QTabWidget>(sheet, "pages").setCurrentIndex(1);
        for (const char* choice : {"folding", "method2", "punch"})
            Click(sheet, choice);
        Child<QComboBox>(sheet, "delivery").setCurrentIndex(2);
        Click(sheet, "ok");
    });
    ASSERT_TRUE(window.Commands().Run(cmd::PrintController));
    ASSERT_THAT(boxes.Texts(), ElementsAre());
    ASSERT_TRUE(Eventually([&] { return !Pending(); }));

    ASSERT_EQ(controller.Jobs().size(), 1u);
    const peers::ReceivedJob received = controller.Jobs()[0];
    for (const char* line :
         {"JobCopies 2\n", "IncludeBlock 2\n    Copies 4\n", "MediaSource roll 3\n",
          "MediaDeposit belt 2\n", "Fold method afnor ", "edge 15 mm\n    Punch on\n"})
        EXPECT_THAT(received.ticket, HasSubstr(line));
    ASSERT_EQ(Sizes(received), "CALS 3520 CALS 3840 CALS 4160 ");
    EXPECT_TRUE(test::Shows(received.images[1], test::Scratch("b.tif"), 3840, 3200));

    EXPECT_EQ(station.Values().Printer, general);
    EXPECT_EQ(station.Tree().GetSettingInt("PRINT/KLV/KLV150/DEPOSIT_DRAWING"), 61);
}

TEST_F(ControllerRoad, TicketAndImagesAgreeWithBannersInReverseAndWhenSentAsAFile)
{
    ASSERT_EQ(PrintAndWait(), 0);
    ControllerKey().WriteDword("LPRstreaming", 0);
    WriteLabel("cover.lbl");
    request.banner.Enabled = true;
    request.banner.BannerFile = test::Scratch("cover.lbl");
    request.options.ReverseCollation = request.options.DigitalCollation = true;
    request.options.Sets = 3;
    job.Drawings()[0]->Copies = 5;

    for (const int mode : {1, 2, 3, 4}) {
        request.banner.PrintMode = mode;
        ASSERT_EQ(PrintAndWait(), 0);
        const peers::ReceivedJob received = controller.Jobs().at(mode);
        EXPECT_EQ(received.delivery.queue, "Z1OVI1");
        EXPECT_EQ(received.images.size(), 4u);
        const bool leads = mode % 2 == 1;
        EXPECT_THAT(received.ticket,
                    HasSubstr(fmt::format("IncludeBlock {}\n    Copies 5\n", leads ? 4 : 3)));
        const char* drawings = "TIFF 4160 TIFF 3840 TIFF 3520 ";
        EXPECT_TRUE(leads ? Sizes(received).ends_with(drawings)
                          : Sizes(received).starts_with(drawings));
    }
    EXPECT_EQ(queue.Notices().size(), 5u);
}

TEST_F(ControllerRoad, AJobThatTheControllerReceivedHasItsRowInTheAccounts)
{
    SwitchOnAccounting(station);
    request.options.Sets = 2;
    ASSERT_EQ(PrintAndWait(), 0);
    ASSERT_EQ(controller.Jobs().size(), 1u);

    // The controller's job log entries find the set by the identifier after the account number.
    const std::string ticket = controller.Jobs()[0].ticket;
    const std::size_t account = ticket.find("AccountId ");
    ASSERT_NE(account, std::string::npos);
    const std::string identifier =
        ticket.substr(account + 10 + 200, ticket.find('\n', account) - account - 10 - 200);
    EXPECT_EQ(identifier.size(), 36u) << ticket.substr(account, 300);
    EXPECT_EQ(test::Sql(ledgerdb::CurrentPeriodFile(),
                        "select NumberOfSets, PlotterType, SetGUID from SetAccounting"),
              "2|32768|" + identifier);
}

TEST_F(ControllerRoad, ARefusedOrDroppedJobIsReportedAndTheNextOnePrints)
{
    for (const LpdFault fault : {LpdFault::RefuseJob, LpdFault::DropLine, LpdFault::RefuseData}) {
        controller.SetFault(fault);
        EXPECT_NE(PrintAndWait(), 0);
        EXPECT_FALSE(Pending());
        ++request.options.NotifyItem;
    }
    EXPECT_TRUE(controller.Jobs().empty());

    controller.SetFault(LpdFault::None);
    EXPECT_EQ(PrintAndWait(), 0);
    ASSERT_EQ(controller.Jobs().size(), 1u);
    EXPECT_EQ(controller.Jobs()[0].images.size(), 3u);
}

TEST_F(ControllerRoad, ARunThatStopsHalfWayDeliversNothing)
{
    for (const char* name : {"c.tif", "a.tif"}) {
        platform::RemoveFile(test::Scratch(name));
        EXPECT_FALSE(feature.Service().Print(job, request).Succeeded());
        EXPECT_TRUE(Eventually([&] { return !Pending(); }));
    }
    EXPECT_NE(queue.NextResult(), 0);
    EXPECT_TRUE(controller.Jobs().empty());
}

TEST_F(ControllerRoad, APendingJobHoldsOthersOffUntilItsHostIsReplaced)
{
    // Nor is the operator asked to fill out an order form for a job that cannot go.
    int offered = 0;
    feature.OfferOrderForm = [&](jobs::JobWindow&, int) { return ++offered > 0; };
    kill(host->Id(), SIGSTOP);
    ASSERT_TRUE(feature.Service().Print(job, request).handedOver);
    window.Commands().Run(cmd::PrintController);
    EXPECT_THAT(boxes.Texts(), ElementsAre());
    EXPECT_FALSE(feature.Service().Print(job, request).Succeeded());
    EXPECT_TRUE(Pending());

    host.reset();
    window.Commands().Run(cmd::PrintController);
    EXPECT_EQ(boxes.Numbers().back(), 64024u);
    EXPECT_EQ(offered, 0);
    host.emplace(test::StartHost({"--output", "controller"}));
    EXPECT_TRUE(Eventually([&] { return !Pending(); }));
}

TEST_F(ControllerRoad, AControllerThatTakesNoJobsIsGivenNone)
{
    controller.Service().Change([](peers::ControllerState& state) {
        state.devices[0][controllerlink::DeviceAttribute::OfSystem] = 942;
    });
    ASSERT_TRUE(
        Eventually([] { return controllerlink::ReadStatusRecord()->SystemAttribute == 942; }));
    window.Commands().Run(cmd::PrintController);
    EXPECT_EQ(feature.Service().Print(job, request).outcome, RunOutcome::NothingPrinted);
    EXPECT_THAT(boxes.Numbers(), ElementsAre(140, 140));
}

TEST(ControllerPrograms, PrintAPlotWhenAskedRemotely)
{
    const platform::Process controller(
        {test::BinaryPath("ControllerSim"), {"--jobs", test::Scratch("in")}});
    ASSERT_TRUE(Eventually([] { return controllerlink::ReadStatusRecord().has_value(); }));
    const platform::Process host = test::StartHost({});
    platform::ReplaceFile(platform::WindowsFolder() + "/Job.ini",
                          "[PLOTTER]\r\nCalsOutResolution=100\r\nDefaultPrinter=32768\r\n");
    test::RunningCopy copy({test::SourcePath("data/samples/floor_plan.plt")});
    copy.Send({R"([printnormal("")])"});

    ASSERT_TRUE(Eventually([] { return platform::FileExists(test::Scratch("in/0001/1.cal")); }));
    EXPECT_EQ(test::Shell("identify -quiet -format '%[fx:mean < 1 && mean > 0.8]' in/0001/1.cal"),
              "1");
    EXPECT_EQ(copy.Stop(), 0);
}

} // namespace
} // namespace shopfloor::output
