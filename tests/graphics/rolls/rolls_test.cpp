#include "fake_plotter.h"
#include "graphics/rolls/finishing.h"
#include "graphics/rolls/roll_choice.h"
#include "records/device_job.h"
#include "records/image.h"
#include "records/media.h"
#include "records/printer_options.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

namespace graphics {
namespace {

using platform::Answer;
using records::Destination;
using records::Media;
using records::Roll;
using testing::ElementsAre;

Roll Endless(int width, bool flag = false, Media media = Media::Bond)
{
    return {media, width / 8, width, Roll::Endless, flag};
}

TEST(DeviceRolls, DecodesThreeRolls)
{
    test::FakePlotter plotter;
    plotter.Set(12, {0x0C, 0x14, 0x0A, 0x01, 0x01, 0x1F, 0, 0, 1});
    DeviceRolls rolls(&plotter, Destination::Xerox);
    rolls.SetPaper34is30(true);
    EXPECT_EQ(rolls.MaxLoadedPaperWidth(), 14400);
    EXPECT_EQ(rolls.Table()[0], (Roll{Media::Vellum, 1700, 12000, Roll::Endless}));
    EXPECT_EQ(rolls.Table()[1], Endless(9376, true, Media::Film));
    EXPECT_EQ(rolls.Table()[2], Endless(14400, false, Media::None));

    plotter.Set(20, {0});
    plotter.answers = false;
    ASSERT_TRUE(rolls.Refresh());
    EXPECT_TRUE(rolls.Table()[0].IsLoaded()) << "a failed call changes nothing";
    plotter.answers = true;
    ASSERT_TRUE(rolls.Refresh());
    EXPECT_FALSE(rolls.Table()[0].IsLoaded());
}

TEST(DeviceRolls, DecodesFourRolls)
{
    test::FakePlotter plotter;
    plotter.Set(11, {1, 21, 0, 1, 4, 2, 0, 15, 0, 1, 0, 1});
    plotter.Set(55, {1});
    DeviceRolls rolls(&plotter, Destination::Qyv);
    EXPECT_EQ(rolls.MaxWidthForMedia(Media::Bond, false), 11136);
    EXPECT_EQ(rolls.MaxWidthForMedia(Media::Bond, true), 14400);
    EXPECT_EQ(rolls.Table()[1], Endless(3328, false, Media::Film));
    EXPECT_EQ(rolls.Table()[3], Endless(13248, false, Media::Vellum));
}

TEST(DeviceRolls, DecodesSevenDrawersAndTheWishToStop)
{
    test::FakePlotter plotter;
    plotter.Set(0, {2, 15, 2, 1, 1, 2, 0, 0});
    plotter.Set(24, {2, 10, 2, 5, 0});
    plotter.Set(81, {2, 1});
    DeviceRolls station(&plotter, Destination::Marjel);
    DeviceRolls engine(&plotter, Destination::Marjel, RollRules::Engine);
    ASSERT_TRUE(station.Refresh() && engine.Refresh());
    EXPECT_EQ(station.Table()[0], Endless(14400, false, Media::BondHeavySpecial));
    EXPECT_EQ(station.Table()[1], Endless(9376, false, Media::None));
    EXPECT_EQ(engine.Table()[1], Endless(9376, true));
    EXPECT_EQ(station.Table()[2], (Roll{Media::Vellum, 2200, 17600, 13601}));
    EXPECT_FALSE(engine.Table()[3].IsLoaded());
    EXPECT_EQ(engine.MaxEndlessWidth(Media::Bond), 9376);

    plotter.Set(204, {8});
    const RollChoice choice = RollChooser(station).WhichDrawer({}, {1, 1}, {});
    EXPECT_EQ(choice.outcome, RollOutcome::Cancelled);
    EXPECT_EQ(plotter.cleared, 1);
}

struct RollChoiceTest : testing::Test {
    RollChoiceTest()
    {
        drawing.Media = Media::Bond;
        options.ask = [this](const platform::Box& box) {
            asked.push_back(static_cast<int>(box.message.number));
            lastText = box.message.text;
            return answer;
        };
    }

    RollChoice Choose(std::vector<Roll> loaded, SheetSize size,
                      Destination kind = Destination::Xerox)
    {
        rolls.SetDestination(kind);
        rolls.Table() = {};
        std::ranges::copy(loaded, rolls.Table().begin());
        asked.clear();
        return chooser.WhichDrawer(drawing, size, options);
    }

    DeviceRolls rolls{nullptr, Destination::Xerox};
    RollChooser chooser{rolls};
    records::Image drawing;
    RollChoiceOptions options;
    Answer answer = Answer::Ok;
    std::vector<int> asked;
    std::string lastText;
};

TEST_F(RollChoiceTest, TakesTheRollWithTheLeastWaste)
{
    const Roll tray{Media::Bond, 600, 4800, 3601};
    const struct {
        const char* what;
        Destination kind;
        std::vector<Roll> loaded;
        SheetSize size;
        int drawer;
        SheetSize printed;
    } cases[] = {
        {"31 dots are no gain",
         Destination::Xerox,
         {Endless(9131), Endless(9100)},
         {9000, 20000},
         0,
         {9000, 20000}},
        {"32 dots are",
         Destination::Xerox,
         {Endless(9132), Endless(9100)},
         {9000, 20000},
         1,
         {9000, 20000}},
        {"turned",
         Destination::Xerox,
         {Endless(7200), Endless(9600)},
         {6000, 9500},
         1,
         {9500, 6000}},
        {"other medium",
         Destination::Xerox,
         {Endless(7200, false, Media::Film), Endless(9600)},
         {7200, 20000},
         1,
         {7200, 20000}},
        {"unflagged",
         Destination::Qyv,
         {Endless(9600, true), Endless(9600), Endless(9600)},
         {9000, 20000},
         1,
         {9000, 20000}},
        {"a tie goes to the wider",
         Destination::Qyv,
         {Endless(7200), Endless(9600)},
         {7200, 9600},
         1,
         {9600, 7200}},
        {"shortest cut", Destination::Marjel, {Endless(4800), tray}, {4800, 3400}, 1, {4800, 3400}},
        {"tray too short",
         Destination::Marjel,
         {tray, Endless(9600)},
         {4800, 4700},
         1,
         {4800, 4700}},
    };
    options.preferUnflagged = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const RollChoice choice = Choose(c.loaded, c.size, c.kind);
        EXPECT_EQ(choice.outcome, RollOutcome::Chosen);
        EXPECT_EQ(choice.drawer, c.drawer);
        EXPECT_EQ(choice.statusNumber, c.drawer + 1);
        EXPECT_EQ(choice.size, c.printed);
        EXPECT_THAT(asked, ElementsAre());
    }
}

TEST_F(RollChoiceTest, AsksBeforeItCutsADrawingOff)
{
    const std::vector loaded{Endless(7200), Endless(9600)};
    EXPECT_TRUE(Choose(loaded, {12000, 11000}).declined);
    answer = Answer::Yes;
    const RollChoice widest = Choose(loaded, {12000, 11000});
    EXPECT_THAT(asked, ElementsAre(60058, 60068));
    EXPECT_EQ(widest.drawer, 1);
    EXPECT_EQ(widest.size, (SheetSize{11000, 12000}));

    answer = Answer::Cancel;
    options.forcedDrawer = 0;
    options.autoRotate = false;
    for (const Destination kind : {Destination::Xerox, Destination::Qyv}) {
        EXPECT_EQ(Choose(loaded, {7400, 5000}, kind).outcome, RollOutcome::Chosen);
        EXPECT_EQ(Choose(loaded, {7401, 5000}, kind).outcome, RollOutcome::NoRoll);
        EXPECT_THAT(asked, ElementsAre(60068));
    }
}

TEST_F(RollChoiceTest, AsksAboutAnotherMediumUntilItIsAccepted)
{
    const std::vector loaded{Endless(9600, false, Media::Film)};
    options.forcedDrawer = 0;
    answer = Answer::No;
    drawing.FileName = "plan.tif";
    EXPECT_EQ(Choose(loaded, {5000, 5000}).outcome, RollOutcome::MediaRefused);
    EXPECT_EQ(lastText, fmt::format("plan.tif asks for {}, and the chosen roll 1 holds {}.\n\n"
                                    "Print on it all the same?",
                                    records::LoadMediaTypeName(Media::Bond),
                                    records::LoadMediaTypeName(Media::Film)));
    answer = Answer::Yes;
    const RollChoice agreed = Choose(loaded, {5000, 5000});
    EXPECT_EQ(agreed.outcome, RollOutcome::Chosen);
    EXPECT_EQ(agreed.media, Media::Film) << "the sheet comes out on the roll's medium";
    EXPECT_THAT(asked, ElementsAre(60059));
    EXPECT_EQ(Choose(loaded, {5000, 5000}).outcome, RollOutcome::Chosen);
    EXPECT_THAT(asked, ElementsAre());
    options.unattended = true;
    EXPECT_EQ(Choose(loaded, {5000, 5000}, Destination::Qyv).outcome, RollOutcome::NoRoll);
}

TEST_F(RollChoiceTest, TheQuestionsNameTheCustomersDocumentAndItsPage)
{
    const struct {
        const char* file;
        const char* document;
        const char* named;
    } cases[] = {
        {"/jobs/plan.tif", "", "/jobs/plan.tif"},
        {"/dump/JUV/flange_P2.TIF", "/jobs/flange.pdf", "/jobs/flange.pdf, page 2"},
        {"/dump/JUV/flange_1_P12.tif", "/jobs/flange.ps", "/jobs/flange.ps, page 12"},
        {"/dump/JUV/flange_P1.JUV", "/jobs/flange.pdf", "/jobs/flange.pdf"},
        {"/dump/JUV/flange_Px.TIF", "/jobs/flange.pdf", "/jobs/flange.pdf"},
    };
    answer = Answer::No;
    for (const auto& [file, document, named] : cases) {
        drawing.FileName = file;
        drawing.SourceDocument = document;
        rolls.Table() = {};
        rolls.Table()[0] = Endless(9600, false, Media::Film);
        options.forcedDrawer = 0;
        static_cast<void>(RollChooser(rolls).WhichDrawer(drawing, {5000, 5000}, options));
        EXPECT_THAT(lastText, testing::StartsWith(fmt::format("{} asks for ", named))) << file;

        // Nothing fits: the drawing is wider than any roll.
        options.forcedDrawer = -1;
        static_cast<void>(RollChooser(rolls).WhichDrawer(drawing, {12000, 12000}, options));
        EXPECT_THAT(lastText, testing::StartsWith(fmt::format("No loaded roll fits {}.", named)))
            << file;
    }
}

TEST_F(RollChoiceTest, ARollThatHoldsNoPaperIsGivenUpWithoutAQuestion)
{
    options.forcedDrawer = 1;
    for (const Destination kind : {Destination::Xerox, Destination::Qyv, Destination::Marjel}) {
        const RollChoice choice = Choose({Endless(14400)}, {14400, 9600}, kind);
        EXPECT_EQ(choice.outcome, RollOutcome::NoRoll);
        EXPECT_TRUE(choice.emptyDrawer);
        EXPECT_EQ(choice.drawer, 1);
        EXPECT_THAT(asked, ElementsAre());
    }
}

TEST_F(RollChoiceTest, TheManualFeedTakesTheDrawingsSize)
{
    options.forcedDrawer = 4;
    const RollChoice choice = Choose({}, {18000, 10001}, Destination::Qyv);
    EXPECT_TRUE(choice.manualFeed);
    EXPECT_EQ(choice.statusNumber, 0);
    EXPECT_EQ(choice.size, (SheetSize{10001, 18000}));
    EXPECT_EQ(rolls.Table()[4], (Roll{Media::Bond, 1252, 10001, 18001}));
}

struct FinishingTest : testing::Test {
    FinishingTest()
    {
        options.SetFold({.FolderOptions = 2,
                         .FoldMethod = 2,
                         .FoldBinding = 315,
                         .FoldWidth = 3307,
                         .FoldHeight = 9000});
        options.DepositDrawing = 2;
        options.DrawerMode = 3;
        drawing.PaperWidth = 1;
    }

    test::FakePlotter plotter;
    records::PrinterOptions options;
    records::Image drawing;
    records::JOB2 job;
};

TEST_F(FinishingTest, FourRollOrdersFollowTheModel)
{
    plotter.Set(45, {1, 1, 2, 1, 1, 0, 0, 2, 0, 3}); // a later model with three rolls, in inches
    DeviceRolls rolls(&plotter, Destination::Qyv);
    ASSERT_TRUE(rolls.Refresh());
    options.EnableStamping = true;
    options.StampNumber = 5;
    FinishingOrders(rolls).FillOutputFinishing(job, drawing, options);
    EXPECT_EQ(job.Finishing, (records::DeviceFinishing{.Fold = 1,
                                                       .FoldWidth = 82,
                                                       .FoldLength = 110,
                                                       .BindingEdge = 7,
                                                       .BindingEdgeOn = true,
                                                       .Delivery = 2,
                                                       .FoldMethod = 3,
                                                       .FoldOrientation = 3,
                                                       .Deposit = 3,
                                                       .BinMethod = 1,
                                                       .BinNumber = 1,
                                                       .BinShift = 1,
                                                       .CopiesMode = 1,
                                                       .Stamp = true,
                                                       .StampNumber = 4,
                                                       .SheetOrientation = 2}));
    EXPECT_EQ(options.DrawerMode, 5);
}

TEST_F(FinishingTest, SevenDrawerJobsAreNumberedAndMayBringTheirOwnOrders)
{
    plotter.Set(92, {2, 0, 0, 0, 0, 0, 2});
    DeviceRolls rolls(&plotter, Destination::Marjel, RollRules::Engine);
    ASSERT_TRUE(rolls.Refresh());
    FinishingOrders orders(rolls);
    orders.FillFoldParameters(job, drawing, options, 1);
    const int first = drawing.DeviceJobNumber;
    EXPECT_EQ(job.Finishing, (records::DeviceFinishing{.JobNumber = first,
                                                       .Fold = 1,
                                                       .FoldWidth = 2099,
                                                       .FoldLength = 3100,
                                                       .BindingEdge = 200,
                                                       .BindingEdgeOn = true,
                                                       .Delivery = 1,
                                                       .FoldMethod = 2,
                                                       .FoldOrientation = 3,
                                                       .Deposit = 4,
                                                       .BinMethod = 1,
                                                       .BinNumber = 1,
                                                       .BinShift = 1,
                                                       .CopiesMode = 1,
                                                       .DeliveryChoice = 1,
                                                       .CopyFinishing = 7,
                                                       .SheetOrientation = 2}));

    drawing.OwnFinishing = 2;
    drawing.CopyDeposit = 1;
    orders.FillFoldParameters(job, drawing, options);
    EXPECT_EQ(job.Finishing.JobNumber, first + 1);
    EXPECT_EQ(job.Finishing.Fold, 2);
    EXPECT_EQ(job.Finishing.FoldWidth, 1860);
}

} // namespace
} // namespace graphics
