// Runs to the simulated plotter, and to the print engine's command queue.
#include "peers/simulator/device_simulator.h"
#include "records/printing_set.h"
#include "rzm/library/make_document.h"
#include "rzm/library/overlays.h"
#include "shopfloor/output/controller/controller_records.h"
#include "shopfloor/output/destinations/engine_destination.h"
#include "shopfloor/output/print_shop.h"
#include "support/recording_sink.h"

namespace shopfloor::output {
namespace {

using records::Destination;
using records::PRINTING_COMMAND;
using test::Scratch;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

/// Keeps what the progress window showed when the first question came, and agrees to it.
class WindowAtQuestion final : public platform::MessageSink, public PrintDisplay {
public:
    WindowAtQuestion() : previous_(platform::SetMessageSink(this)) {}
    ~WindowAtQuestion() override { platform::SetMessageSink(previous_); }

    StopRequest Show(const RunStatus& status) override
    {
        shown_ = status;
        return StopRequest::None;
    }
    platform::Answer Show(const platform::Box&) override
    {
        if (!told)
            told = shown_;
        return platform::Answer::Yes;
    }

    /// Empty until a question came; then what the window showed, if it was open.
    std::optional<std::optional<RunStatus>> told;

private:
    std::optional<RunStatus> shown_;
    platform::MessageSink* previous_;
};

class DeviceTest : public PrintShop {
protected:
    peers::DeviceSimulator& Attach(Destination level, peers::PlotterOptions plotter = {},
                                   std::vector<peers::SimulatedRoll> rolls = {{4800}, {7200}})
    {
        plotter.level = request.destination = level;
        plotter.folder = Scratch("sheets");
        plotter.rolls = std::move(rolls);
        options.DrawerMode = -1;
        return device.emplace(plotter);
    }

    /// The corner of a sheet that the scan covers.
    static long DifferenceFromScan(const std::string& sheet)
    {
        test::Shell("convert '" + sheet + "' -crop 1216x800+0+0 +repage corner.png");
        return test::DifferingPixels(Scratch("corner.png"), Scratch("master.tif"));
    }

    std::optional<peers::DeviceSimulator> device;
};

TEST_F(DeviceTest, EveryKindOfPlotterPrintsTheDrawingAlsoInBands)
{
    AddScans({1});
    station.Values().Job.AllowAutoRotate = false;
    for (const Destination kind : {Destination::Xerox, Destination::Qyv, Destination::Marjel}) {
        const auto& plotter = Attach(kind, {.memory = 400'000});
        const PrintResult result = Print();
        ASSERT_TRUE(result.Succeeded()) << result.problem;
        EXPECT_FALSE(result.handedOver);
        EXPECT_EQ(DifferenceFromScan(plotter.Sheets().at(0).file), 0) << Bits(kind);
    }
}

TEST_F(DeviceTest, ASetInMemoryCarriesItsPositionsAndIsAccountedWithItsSets)
{
    SwitchOnAccounting(station);
    AddScans({1, 1, 1, 1, 1});
    const auto& plotter = Attach(Destination::Qyv);
    options.UseSetMemory = true;
    options.Sets = 3;
    ASSERT_TRUE(Print().Succeeded());
    std::vector<std::pair<int, int>> sent;
    for (const peers::PrintedSheet& sheet : plotter.Sheets())
        sent.emplace_back(Bits(sheet.job.Flags) & 7, sheet.job.Copies);
    using testing::Pair;
    EXPECT_THAT(sent, ElementsAre(Pair(1, 3), Pair(2, 1), Pair(2, 1), Pair(2, 1), Pair(4, 1)));
    EXPECT_EQ(Accounted(), "3|5");
}

TEST_F(DeviceTest, WhatThePlotterRepeatsByItselfIsBilled)
{
    SwitchOnAccounting(station);
    AddScans({1, 1});
    options.Sets = 3;
    // Six sheets of 12 by 11 inches, this plotter's shortest.
    options.MinLength = 4400;
    const std::string file = ledgerdb::CurrentPeriodFile();
    for (const Destination kind : {Destination::Xerox, Destination::Qyv, Destination::Marjel}) {
        Attach(kind);
        options.DrawerMode = 0;
        for (const int variant : {0, 1, 2, 3}) {
            options.DigitalCollation = variant % 2 != 0;
            station.Values().Log.WuqLogging = variant >= 2;
            ASSERT_TRUE(Print().Succeeded());
            EXPECT_EQ(test::Sql(file, "select round(sum(LinearFeetBond), 1) from "
                                      "SetAccounting; delete from SetAccounting"),
                      "5.5")
                << Bits(kind) << " in variant " << variant;
        }
    }
}

TEST_F(DeviceTest, MoreCopiesThanThePlotterCanCountFailThePrint)
{
    AddScans({1000});
    const auto& plotter = Attach(Destination::Qyv);
    options.DigitalCollation = false;
    options.UseCopiesField = true;
    EXPECT_FALSE(Print().Succeeded());
    EXPECT_THAT(plotter.Sheets(), testing::IsEmpty());
}

TEST_F(DeviceTest, AChosenRollOfAnotherMediumIsNamedWhenNobodyIsThereToAgree)
{
    AddScans({1});
    const auto& plotter = Attach(Destination::Qyv, {}, {{4800}, {7200, records::Media::Vellum}});
    options.DrawerMode = 1;
    const platform::ScopedUnattended unattended;
    const PrintResult result = Print();
    EXPECT_FALSE(result.Succeeded());
    EXPECT_THAT(result.problem, testing::HasSubstr("Roll 2 holds another medium"));
    EXPECT_THAT(plotter.Sheets(), testing::IsEmpty());
}

TEST_F(DeviceTest, TheWindowTellsOfTheSheetAndItsCopiesBeforeAskingAboutItsRoll)
{
    AddScans({2});
    const auto& plotter = Attach(Destination::Qyv, {}, {{4800}, {7200, records::Media::Vellum}});
    options.DrawerMode = 1;
    options.DigitalCollation = false;
    options.UseCopiesField = true;
    WindowAtQuestion window;
    printing.MakeDisplay = [&window] {
        struct Forward final : PrintDisplay {
            explicit Forward(PrintDisplay& to) : to(to) {}
            StopRequest Show(const RunStatus& status) override { return to.Show(status); }
            PrintDisplay& to;
        };
        return std::make_unique<Forward>(window);
    };
    ASSERT_TRUE(Print().Succeeded());
    EXPECT_EQ(plotter.Sheets().size(), 1u);

    ASSERT_TRUE(window.told) << "no question about the roll";
    ASSERT_TRUE(*window.told) << "the window was not open";
    const RunStatus& shown = **window.told;
    EXPECT_EQ(shown.block.FileName, job.Drawings().at(0)->FileName);
    EXPECT_EQ(shown.block.Copies, 2);
    EXPECT_EQ(shown.media, records::Media::Bond);
}

TEST_F(DeviceTest, ARollThatHoldsNoPaperIsNamedBeforeAnyQuestion)
{
    AddScans({1});
    const auto& plotter = Attach(Destination::Marjel, {}, {{14400}});
    options.DrawerMode = 1;
    const test::RecordingSink boxes;
    const PrintResult result = Print();
    EXPECT_FALSE(result.Succeeded());
    EXPECT_THAT(boxes.Texts(), Contains(HasSubstr("Roll 2 holds no paper")));
    EXPECT_THAT(boxes.Texts(), Not(Contains(HasSubstr("cut off"))));
    EXPECT_THAT(plotter.Sheets(), testing::IsEmpty());
}

TEST_F(DeviceTest, ARunForAnotherKindOfPlotterNamesThePlotterAndPrintsNothing)
{
    AddScans({1});
    const auto& plotter = Attach(Destination::Marjel, {}, {{14400}, {9600}});
    request.destination = Destination::Xerox;
    const test::RecordingSink boxes;
    const PrintResult result = Print();
    EXPECT_FALSE(result.Succeeded());
    EXPECT_THAT(boxes.Texts(), Contains(HasSubstr("plotter is a production plotter")));
    EXPECT_THAT(boxes.Texts(), Not(Contains(HasSubstr("holds no paper"))));
    EXPECT_THAT(plotter.Sheets(), testing::IsEmpty());
}

TEST_F(DeviceTest, ASheetThatIsTurnedOrFoldedIsWhole)
{
    records::Image& drawing = AddScan(job, "wide.tif");
    drawing.PaperWidth = 7400;
    drawing.PaperHeight = 3400;
    const auto& plotter = Attach(Destination::Qyv);
    station.Values().Job.AllowAutoRotate = true;
    const auto inkedArea = [](const std::string& file) {
        return test::Shell("convert -quiet '" + file + "' -trim -format '%w %h' info:");
    };
    ASSERT_TRUE(Print().Succeeded());
    options.FolderOptions = 1;
    ASSERT_TRUE(Print().Succeeded());
    station.Tree().SetSettingBool("PRINT/SETTINGS/_Q250PAR/TIFFPREPRINT", true);
    ASSERT_TRUE(Print().Succeeded());
    ASSERT_EQ(plotter.Sheets().size(), 3u);
    for (const peers::PrintedSheet& sheet : plotter.Sheets()) {
        EXPECT_EQ(sheet.job.Length, 7400u);
        EXPECT_EQ(inkedArea(sheet.file), "800 1216") << sheet.file;
    }
    EXPECT_EQ(drawing.Rotation(), 0);
}

TEST_F(DeviceTest, ThePlottersOwnStopCancelsTheRun)
{
    AddScans({1, 1});
    const auto& plotter = Attach(Destination::Marjel, {.stopAtPage = 2});
    const PrintResult result = Print();
    EXPECT_EQ(result.outcome, RunOutcome::Cancelled);
    EXPECT_EQ(result.sheets, 1);
    EXPECT_EQ(plotter.Sheets().size(), 1u);
}

class EngineTest : public PrintShop {
protected:
    EngineTest() { request.destination = Destination::Marjel; }

    std::vector<int> TakeCodes()
    {
        std::vector<int> codes;
        for (const PRINTING_COMMAND& command : commands = queue.TakeAll())
            codes.push_back(static_cast<int>(command.Code));
        return codes;
    }

    records::PRINTING_SET SetAt(std::size_t index) const
    {
        return records::Decode<records::PRINTING_SET>(commands.at(index).Payload);
    }

    platform::MessageWindow host{[](const auto&) { return 0; }, platform::PrintHostTag};
    plotengine::CommandQueue queue;
    std::vector<PRINTING_COMMAND> commands;
};

TEST_F(EngineTest, ADrawingGoesWithItsOverlayAndOnlyItsOwnSetNotifies)
{
    AddScans({1});
    job.AddFile(Scratch("master.tif"), jobs::Place::MemberOf(*job.Drawings()[0]));
    UseBanner(1);
    options.Sets = 4;
    options.NotifyWindow = 77;
    request.minPenWidth = 0x04030201;
    EXPECT_TRUE(Print().handedOver);
    ASSERT_THAT(TakeCodes(), ElementsAre(1, 2, 4, 1, 2, 3, 4));
    EXPECT_EQ(SetAt(0).Options.NotifyWindow, 0u);
    EXPECT_EQ(SetAt(3).Options.NotifyWindow, 77u);
    EXPECT_EQ(SetAt(3).SetCopies, 4);
    EXPECT_EQ(records::UnpackImage(commands[4].Payload).MinPenWidth, 0x04030201);
}

TEST_F(EngineTest, ASetThatThePrintHostPrintsIsBilledByTheHostAlone)
{
    SwitchOnAccounting(station);
    AddScans({1, 1});
    options.Sets = 2;
    ASSERT_TRUE(Print().handedOver);
    EXPECT_EQ(Accounted(), "");
}

TEST_F(EngineTest, DrawingsWithOwnCopiesAreOneSetOnlyForAWaitingQueue)
{
    AddScans({2, 3});
    request.destination = Destination::NetworkPlotter;
    options.UseCopiesField = true;
    ASSERT_TRUE(Print().Succeeded());
    EXPECT_THAT(TakeCodes(), ElementsAre(1, 2, 4, 1, 2, 4));

    options.NotifyWindow = 77;
    ASSERT_TRUE(Print().Succeeded());
    ASSERT_THAT(TakeCodes(), ElementsAre(1, 2, 2, 4));
    EXPECT_TRUE(SetAt(0).PerDrawingCopies);
    EXPECT_EQ(records::UnpackImage(commands[2].Payload).Copies, 3);
}

TEST_F(EngineTest, AnOverlayThatFailsCancelsTheSetWhichThenResumesFromItsStart)
{
    AddScans({1, 1});
    platform::CopyFile(Scratch("master.tif"), Scratch("overlay.tif"));
    job.AddFile(Scratch("overlay.tif"), jobs::Place::MemberOf(*job.Drawings()[1]))->Close();
    platform::RemoveFile(Scratch("overlay.tif"));
    const PrintResult result = Print();
    EXPECT_FALSE(result.handedOver);
    EXPECT_EQ(result.sheets, 0);
    EXPECT_THAT(TakeCodes(), ElementsAre(1, 2, 5));

    platform::CopyFile(Scratch("master.tif"), Scratch("overlay.tif"));
    EXPECT_TRUE(GoOn(result).Succeeded());
    EXPECT_THAT(TakeCodes(), ElementsAre(1, 2, 2, 3, 4));
}

TEST_F(EngineTest, ALayeredDocumentGoesAsItsPageAndStampInFilesThatTheEngineCanOpen)
{
    test::Shell("convert -size 600x300 xc:white -fill black -draw 'rectangle 20,20 580,280' "
                "-monochrome -compress group4 stamp.tif");
    const std::string file = Scratch("sheet.rzm");
    ASSERT_TRUE(rzm::MakeRZM(file, test::SourcePath("data/samples/elevation_scan.tif").string(), "",
                             "", 0, false));
    ASSERT_TRUE(rzm::AddOverlayToRZM(file, "", {.file = Scratch("stamp.tif"), .name = "Approved"}));
    ASSERT_TRUE(job.AddFile(file));

    ASSERT_TRUE(Print().handedOver);
    ASSERT_THAT(TakeCodes(), ElementsAre(1, 2, 3, 4));
    for (const std::size_t posted : {1U, 2U}) {
        const records::Image drawing = records::UnpackImage(commands[posted].Payload);
        EXPECT_TRUE(records::IsTiff(drawing.FileFormat));
        EXPECT_TRUE(platform::FileExists(drawing.FileName)) << drawing.FileName;
    }
    EXPECT_EQ(records::UnpackImage(commands[1].Payload).Width, 6614);
}

TEST_F(EngineTest, AFullQueueFailsThePrint)
{
    AddScans({1});
    printing.SetDestination(Destination::Marjel, [](RunContext& run) {
        return std::make_unique<EngineDestination>(run, plotengine::PostingPatience{{}, {}});
    });
    ASSERT_TRUE(queue.Post(std::vector<PRINTING_COMMAND>(3997), {}));
    EXPECT_EQ(Print().outcome, RunOutcome::Stopped);
    EXPECT_EQ(TakeCodes().back(), 5);
}

TEST_F(EngineTest, AJobWhosePathCannotBeStoredWholeIsRefusedBeforeAnythingIsPosted)
{
    AddScans({1});
    const std::string folder = Scratch(std::string(150, 'f') + "/" + std::string(150, 'g'));
    platform::CreateFolders(folder);
    job.Save(folder + "/plan.job");
    const PrintResult result = Print();
    EXPECT_FALSE(result.Succeeded());
    EXPECT_THAT(result.problem, testing::HasSubstr("longer than"));
    EXPECT_THAT(TakeCodes(), testing::Not(testing::Contains(1)));
}

TEST(ControllerRecords, FoldsAreLimitedAndDeliveredByTheDefaults)
{
    records::PrinterOptions options;
    options.SendAsRtl = true;
    options.TrailingMargin = 5000;
    records::StoredImage drawing;
    drawing.Fold = {.FoldBinding = 200, .FoldWidth = 3300, .FoldHeight = 5200};
    drawing.BannerLength = 15000;
    const auto entry = BuildImageFinishing(drawing, options, {}, true);
    EXPECT_EQ(std::tuple(entry.Copies, entry.FoldEdge, entry.FoldWidth, entry.FoldLength,
                         entry.TrailingStripLength),
              std::tuple(-1, 600, 8250, 12200, 15700));

    constexpr std::uint32_t None = PrintRequest::NoFoldDefaults;
    for (const auto& [option, deliveries, deposit] : {std::tuple{0, None, 2},
                                                      {1, None, 3},
                                                      {2, None, 60},
                                                      {4, None, 1},
                                                      {0, 0x0007003Du, 7},
                                                      {1, 0x0007003Du, 61},
                                                      {2, 0u, 4}}) {
        drawing.Fold.FolderOptions = option;
        EXPECT_EQ(BuildImageFinishing(drawing, options, {deliveries}, false).Deposit, deposit);
    }
}

} // namespace
} // namespace shopfloor::output
