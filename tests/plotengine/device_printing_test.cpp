#include "peers/simulator/device_simulator.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/station.h"
#include "plotengine/device/page_transfer.h"
#include "plotengine/print/engine_display.h"
#include "plotengine/print/printer.h"
#include "plotengine/spool/print_engine.h"
#include "print_rig.h"

#include <gmock/gmock.h>

namespace plotengine {
namespace {

using records::Destination;
using test::Drawing;

/// A 17-inch and an 11-inch roll, and an engine that prints on them.
class Shop {
public:
    explicit Shop(peers::PlotterOptions plotter = {}, EngineOptions options = {})
        : plotter_(WithRolls(std::move(plotter)))
    {
        options.device = PlotterDevice::Open();
        if (options.recoveryPause == EngineOptions().recoveryPause)
            options.recoveryPause = {};
        engine.emplace(std::move(options));
    }

    std::vector<peers::PrintedSheet> Sheets() const { return plotter_.Sheets(); }
    std::string Names() const
    {
        std::string names;
        for (const auto& sheet : Sheets())
            names += platform::StemOf(sheet.job.FileName);
        return names;
    }

private:
    static peers::PlotterOptions WithRolls(peers::PlotterOptions options)
    {
        options.rolls = {{6800}, {4400}};
        options.folder = test::Scratch("sheets");
        return options;
    }

    peers::DeviceSimulator plotter_;

public:
    std::optional<PrintEngine> engine;
};

/// Keeps what the progress window is told.
class RecordingDisplay final : public EngineDisplay {
public:
    void MakePrintDialog() override {}
    void KillPrintDialog() override {}
    bool UpdatePrintJob(const PrintProgress& progress) override
    {
        const std::scoped_lock lock(mutex_);
        reports_.push_back(progress);
        return true;
    }
    void ShowSending(const std::string&) override {}
    void HideSending() override {}

    std::vector<PrintProgress> Reports() const
    {
        const std::scoped_lock lock(mutex_);
        return reports_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<PrintProgress> reports_;
};

/// Agrees to every question, and keeps what the window had been told when the first came.
class WindowAtQuestion final : public platform::MessageSink {
public:
    explicit WindowAtQuestion(const RecordingDisplay& display)
        : display_(display), previous_(platform::SetMessageSink(this))
    {}
    ~WindowAtQuestion() override { platform::SetMessageSink(previous_); }

    platform::Answer Show(const platform::Box& box) override
    {
        const std::scoped_lock lock(mutex_);
        if (!told_) {
            told_ = display_.Reports();
            asked_ = box.message.text;
        }
        return platform::Answer::Yes;
    }

    std::optional<std::vector<PrintProgress>> Told() const
    {
        const std::scoped_lock lock(mutex_);
        return told_;
    }
    std::string Asked() const
    {
        const std::scoped_lock lock(mutex_);
        return asked_;
    }

private:
    const RecordingDisplay& display_;
    platform::MessageSink* previous_;
    mutable std::mutex mutex_;
    std::optional<std::vector<PrintProgress>> told_;
    std::string asked_;
};

bool Exists(std::string_view name)
{
    return platform::FileExists(test::Scratch(name));
}

TEST(DevicePrinting, TakesTheRollOfLeastWasteAndTurnsTheDrawingForIt)
{
    test::WaitingQueue queue;
    Shop shop;
    records::PRINTING_SET set = queue.NewSet();
    set.AllowRotation = true;
    ASSERT_EQ(queue.Print(set, {Drawing("a.tif", 6000, 5000), Drawing("b.tif", 3000, 4300)}), 0);

    const auto sheets = shop.Sheets();
    ASSERT_EQ(sheets.size(), 2u);
    EXPECT_EQ(sheets[0].job.Drawer, 0u);
    EXPECT_EQ(sheets[1].job.Drawer, 1u);
    EXPECT_TRUE(test::Shows(sheets[1].file, test::Scratch("b.tif"), 4416, 4394, "-rotate 90"));
    EXPECT_FALSE(Exists("ERQLock.lck"));
}

TEST(DevicePrinting, TheWindowTellsOfTheSheetBeforeAskingAboutItsRoll)
{
    test::WaitingQueue queue;
    auto display = std::make_shared<RecordingDisplay>();
    EngineOptions options;
    options.display = display;
    Shop shop({}, options);
    const WindowAtQuestion question(*display);
    records::PRINTING_SET set = queue.NewSet();
    set.Unattended = false;
    set.SetCopies = 2;
    set.Options.DrawerMode = 0;
    // The first roll holds bond. The drawing is a page of a customer's PDF.
    records::Image drawing = Drawing("JUV/flange_P1.TIF");
    drawing.SourceDocument = "/customers/flange.pdf";
    drawing.Media = records::Media::Vellum;
    ASSERT_EQ(queue.Print(set, {drawing}), 0);
    EXPECT_EQ(shop.Sheets().size(), 2u);

    const auto told = question.Told();
    ASSERT_TRUE(told) << "no question about the roll";
    EXPECT_THAT(question.Asked(), testing::StartsWith("/customers/flange.pdf, page 1 asks for "));
    ASSERT_FALSE(told->empty());
    const PrintProgress& sheet = told->back();
    EXPECT_EQ(sheet.file, drawing.FileName);
    EXPECT_EQ(sheet.media, records::Media::Vellum);
    EXPECT_EQ(sheet.output, Destination::Marjel);
    EXPECT_FALSE(sheet.roll);
    // Each pass of the set is a sheet of its own, and the sets count them.
    EXPECT_EQ(sheet.copies, 1);
    EXPECT_EQ(sheet.set.setsLeft, 2);
}

TEST(DevicePrinting, ABandedPageEqualsTheWholeOneAtEveryLevel)
{
    test::WaitingQueue queue;
    records::Image drawing = Drawing("a.tif", 900, 4500);
    drawing.AddMember(std::make_unique<records::Image>(Drawing("stamp.tif", 200, 900)));
    std::set<std::string> pages;
    for (const Destination level : {Destination::Xerox, Destination::Qyv, Destination::Marjel}) {
        for (const std::size_t memory : {8 << 20, 300'000}) {
            Shop shop({.level = level, .memory = memory});
            ASSERT_EQ(queue.Print(queue.NewSet(), {drawing}), 0);
            const peers::PrintedSheet sheet = shop.Sheets().at(0);
            EXPECT_EQ(HasAny(sheet.job.Flags, records::DeviceJobFlags::Banded), memory < 1 << 20);
            pages.insert(test::Slurp(sheet.file));
        }
    }
    EXPECT_EQ(pages.size(), 1u);
}

TEST(DevicePrinting, AfterAJamOnlyTheLostSheetIsPrintedAgainAndTheQueueIsToldOnce)
{
    test::WaitingQueue queue;
    // The last of these is in a temporary file, which must outlast its set.
    const std::string page = platform::TempFolder() + "/RZM/RZMc.tmp";
    platform::CreateFolders(platform::FolderOf(page));
    std::vector drawings{Drawing("a.tif"), Drawing("b.tif"), Drawing("c.tif")};
    drawings[2].FileName = page;

    for (const int jam : {2, 6}) {
        platform::CopyFile(test::Scratch("c.tif"), page);
        Shop shop({.jamAtPage = jam});
        records::PRINTING_SET set = queue.NewSet();
        set.SetCopies = 2;
        ASSERT_EQ(queue.Print(set, drawings), 0);
        EXPECT_EQ(shop.Names(), "abRZMcabRZMc");
        shop.engine.reset();
        EXPECT_FALSE(platform::FileExists(page));
    }
    EXPECT_EQ(queue.Notices().size(), 2u);
}

/// An engine whose first sheet the plotter loses, and which then waits an hour for the operator.
class JammedShop : public Shop {
public:
    JammedShop() : Shop({.jamAtPage = 1}, WithLongRecovery()) {}

    [[nodiscard]] bool SheetLost() const
    {
        return test::Eventually([&] { return status_->Read() == PlotterStatusWord::PagesLost; });
    }

private:
    static EngineOptions WithLongRecovery()
    {
        EngineOptions options;
        options.recoveryPause = std::chrono::hours(1);
        return options;
    }

    std::optional<PlotterStatusWord> status_ = PlotterDevice::Open()->GetGlobalPlotterMemory();
};

TEST(DevicePrinting, ASheetThatIsStillLostAtShutdownFailsItsJob)
{
    test::WaitingQueue queue;
    JammedShop shop;
    queue.Post(queue.NewSet(), {Drawing("a.tif")});
    ASSERT_TRUE(shop.SheetLost());
    EXPECT_TRUE(queue.Notices().empty());
    shop.engine.reset();
    EXPECT_THAT(queue.Notices(), testing::ElementsAre(testing::Pair(JobFailed, 1)));
}

TEST(DevicePrinting, TheSpoolerNumbersASetsDrawingsAndTheirMembersInTheOrderTheyCame)
{
    // The first sheet jams and waits an hour for the operator, so the set stays as it was taken.
    test::WaitingQueue queue;
    JammedShop shop;
    std::vector<records::Image> drawings;
    for (const char* name : {"a.tif", "b.tif", "c.tif"}) {
        drawings.push_back(Drawing(name));
        drawings.back().AddMember(std::make_unique<records::Image>(Drawing("m.tif")));
    }
    const SetId id = queue.Post(queue.NewSet(), drawings);
    ASSERT_TRUE(shop.SheetLost());

    const auto closed = [&] {
        const std::scoped_lock lock(shop.engine->Queue().Queue().Mutex());
        const MasterList& sets = shop.engine->Threads().Sets();
        return sets.size() == 1 && sets.front().state == SetState::Closed;
    };
    ASSERT_TRUE(test::Eventually(closed));
    {
        const std::scoped_lock lock(shop.engine->Queue().Queue().Mutex());
        const SET_BLOCK& set = shop.engine->Threads().Sets().front();
        EXPECT_EQ(set.id, id);
        ASSERT_EQ(set.drawings.size(), 3u);
        for (int number = 1; const SetDrawing& each : set.drawings) {
            SCOPED_TRACE(number);
            EXPECT_EQ(platform::StemOf(each.image.FileName),
                      std::string(1, char('a' + number - 1)));
            // The first sheet may have counted as sent before the plotter lost it.
            EXPECT_EQ(each.image.SheetNumber, number);
            EXPECT_EQ(each.image.PrintCounter, number == 1 ? each.image.PrintCounter : 1);
            ASSERT_EQ(each.image.Members().size(), 1u);
            const records::Image& member = *each.image.Members().front();
            EXPECT_EQ(std::pair(member.SheetNumber, member.PrintCounter),
                      std::pair(number, each.image.PrintCounter));
            ++number;
        }
    }
    shop.engine.reset();
}

TEST(DevicePrinting, AJobThatCannotGoOnFailsOnceAndTheNextOnePrints)
{
    test::WaitingQueue queue;
    Shop shop({.stopAtPage = 2});
    const records::Image good = Drawing("a.tif");

    EXPECT_EQ(queue.Print(queue.NewSet(), {good, good, good}), JobFailed)
        << "stopped at the plotter";

    records::Image damaged = Drawing("b.tif");
    test::WriteScratch("b.tif", std::string(200, '?'));
    const SetId held = queue.Post(queue.NewSet(), {good, damaged, good});
    EXPECT_EQ(queue.NextResult(), JobFailed);
    EXPECT_FALSE(Exists("ERQLock.lck") || Exists("ERQLockp.lck"));

    records::Image tooWide = good;
    tooWide.PaperWidth = tooWide.PaperHeight = 9000;
    EXPECT_EQ(queue.Print(queue.NewSet(), {tooWide, good}), JobFailed);
    EXPECT_TRUE(Exists("ERQLockp.lck"));

    EXPECT_EQ(queue.Print(queue.NewSet(), {Drawing("c.tif")}), JobPrinted);
    EXPECT_EQ(shop.Names(), "aac");
    {
        const std::scoped_lock lock(shop.engine->Queue().Queue().Mutex());
        EXPECT_THAT(shop.engine->Threads().Sets(),
                    testing::ElementsAre(testing::Field(&SET_BLOCK::id, held)));
    }
    shop.engine.reset();
    EXPECT_EQ(queue.Notices().size(), 4u);
}

TEST(DevicePrinting, ADeclinedRollGivesUpTheJobsKeptSheetsOnlyInTheLaterBuild)
{
    for (const bool drops : {true, false}) {
        test::WaitingQueue queue;
        EngineOptions options;
        options.build.declineDropsKeptSheets = drops;
        // The second page is lost together with every page that the plotter still holds.
        Shop shop({.jamAtPage = 2, .reportsFinished = false}, options);
        records::Image tooWide = Drawing("a.tif");
        tooWide.PaperWidth = tooWide.PaperHeight = 9000;
        ASSERT_EQ(queue.Print(queue.NewSet(), {Drawing("a.tif"), tooWide}), JobFailed);

        queue.Post(queue.NewSet(), {Drawing("b.tif")});
        const std::size_t sheets = drops ? 2 : 3;
        ASSERT_TRUE(test::Eventually([&] { return shop.Sheets().size() >= sheets; }));
        shop.engine.reset();
        EXPECT_EQ(shop.Names(), drops ? "ab" : "aab");
    }
}

TEST(DevicePrinting, AFoldedSheetIsTurnedForTheFolder)
{
    test::WaitingQueue queue;
    Shop shop;
    records::PRINTING_SET set = queue.NewSet();
    set.AllowRotation = set.NoRotationWhenFolding = true;
    set.Options.FolderOptions = 1;
    ASSERT_EQ(queue.Print(set, {Drawing("a.tif", 3200, 4416)}), 0);

    const peers::PrintedSheet sheet = shop.Sheets().at(0);
    EXPECT_EQ(sheet.job.Finishing.Fold, 1);
    EXPECT_TRUE(test::Shows(sheet.file, test::Scratch("a.tif"), 4416, 4394, "-rotate 90"));
}

TEST(DevicePrinting, PagesAndBandsHaveTheirLeastAndTheirMultiples)
{
    const struct {
        int length;
        int minLength;
        Destination output;
        int page;
    } pages[] = {
        {50'001, 3200, Destination::Xerox, 50'004}, {39'999, 3200, Destination::Xerox, 39'999},
        {2000, 3200, Destination::Qyv, 3200},       {2000, 0, Destination::RasterFile, 3000},
        {2000, 3200, Destination::Marjel, 4394},    {5000, 3200, Destination::Marjel, 5000},
    };
    for (const auto& [length, minLength, output, page] : pages)
        EXPECT_EQ(PageLengthFor(length, minLength, output), page) << length << " " << minLength;

    EXPECT_EQ(BandRows(1 << 20, 1800), 522);
    EXPECT_EQ(BandRows(1 << 20, 1804), 520) << "bands are even";
    EXPECT_EQ(BandRows(1000, 1800), 0);
}

} // namespace
} // namespace plotengine
