// The order, copies and set positions of a run, against a destination that only takes notes.
#include "platform/error.h"
#include "platform/paths.h"
#include "platform/station.h"
#include "shopfloor/output/print_shop.h"
#include "shopfloor/output/run_log.h"

namespace shopfloor::output {
namespace {

using records::Destination;

class SetLoopTest : public PrintShop {
protected:
    /// Notes "a", with "*3" for copies and "/1" for a position.
    class Recorder : public SheetDestination {
    public:
        Recorder(SetLoopTest& test, RunContext& run) : test_(test), run_(run) {}

        void Print(records::Image& drawing, const SheetOrder& order) override
        {
            if (test_.beforeSheet)
                test_.beforeSheet(run_, std::ssize(test_.sheets));
            std::string note = platform::StemOf(drawing.FileName);
            if (order.copies != 1)
                note += fmt::format("*{}", order.copies);
            if (order.position != SetPosition::Ordinary)
                note += fmt::format("/{}", static_cast<int>(order.position));
            test_.sheets.push_back(note);
            run_.GetTally().Add({&drawing, order, 400, 400});
        }

    private:
        SetLoopTest& test_;
        RunContext& run_;
    };

    void RecordAs(Destination kind)
    {
        request.destination = kind;
        options.CalsOutMode = records::OutputMode::Printer;
        printing.SetDestination(
            kind, [this](RunContext& run) { return std::make_unique<Recorder>(*this, run); });
    }

    std::string Take() { return platform::Join(std::exchange(sheets, {}), " "); }

    /// The sheet after `done` sheets have come out does not.
    void JamAt(std::ptrdiff_t done)
    {
        beforeSheet = [done](RunContext&, std::ptrdiff_t sheets) {
            if (sheets == done)
                throw platform::Error("Paper jam.");
        };
    }

    std::vector<std::string> sheets;
    std::function<void(RunContext&, std::ptrdiff_t)> beforeSheet;
};

TEST_F(SetLoopTest, OrdersCopiesPositionsAndBanners)
{
    enum { Collate = 1, Reverse = 2, OwnCopies = 4, Memory = 8 };
    using enum Destination;
    const struct {
        Destination kind;
        int switches, bannerMode;
        const char* expected;
    } cases[] = {
        {Xerox, Collate, 0, "a b c a b c"},
        {Xerox, Collate | Reverse, 0, "c b a c b a"},
        {Xerox, 0, 0, "a*2 b*2 c*2"},
        {Xerox, OwnCopies, 0, "a b*3 c*2"},
        {Xerox, Collate | OwnCopies, 3, "# b # b c # a b c"},
        {Xerox, Collate, 1, "# a b c a b c"},
        {Xerox, Collate, 2, "a b c a b c #"},
        {Qyv, Collate, 4, "a b c # a b c #"},
        {Qyv, Collate | Memory, 0, "a*2/1 b/2 c/4"},
        {Qyv, Collate | Memory, 3, "#*2/1 a/2 b/2 c/4"},
        {Marjel, Collate, 1, "# a*2/1 b/2 c/4"},
        {Marjel, Collate, 4, "a*2/1 b/2 c/2 #/4"},
        {Marjel, OwnCopies, 0, "a/1 b*3/2 c*2/4"},
        {NetworkPlotter, Collate, 4, "a*2/1 b/2 c/2 #/4"},
        {NetworkPlotter, Collate | OwnCopies, 0, "a/5 b*3/5 c*2/5"},
        {Wuq, Collate, 2, "a b c*2/5 #"},
        {Wuq, Collate | OwnCopies, 0, "a b b b c/5 c/5"},
        {Hpgl2, 0, 0, "a a b b c c"},
        {RasterFile, OwnCopies, 0, "a b b b c c"},
        {PostScript, Collate, 4, "a b c #"},
    };
    AddScans({1, 3, 2, 0, 5});
    job.Drawings().back()->Visible = false;
    options.Sets = 2;
    for (const auto& [kind, switches, bannerMode, expected] : cases) {
        RecordAs(kind);
        UseBanner(bannerMode);
        options.DigitalCollation = (switches & Collate) != 0;
        options.ReverseCollation = (switches & Reverse) != 0;
        options.UseCopiesField = (switches & OwnCopies) != 0;
        options.UseSetMemory = (switches & Memory) != 0;
        EXPECT_TRUE(Print().Succeeded());
        EXPECT_EQ(Take(), expected) << "to " << Bits(kind) << " with " << switches;
    }
    EXPECT_THAT(boxes.Texts(), testing::IsEmpty());
}

TEST_F(SetLoopTest, APauseAfterASetLeavesTheOtherSetsForTheResumedRun)
{
    SwitchOnAccounting(station);
    AddScans({4, 3});
    RecordAs(Destination::Xerox);
    options.Sets = 4;
    for (const auto& [ownCopies, before, after] :
         {std::tuple{false, "a b a b", "a b a b"}, {true, "a a b", "a b a b"}}) {
        options.UseCopiesField = ownCopies;
        beforeSheet = [](RunContext& run, auto) {
            if (run.Monitor().Status().setNumber == 2)
                run.Monitor().Request(StopRequest::PauseAfterSet);
        };
        const PrintResult paused = Print();
        EXPECT_EQ(paused.outcome, RunOutcome::Stopped);
        EXPECT_EQ(Take(), before);
        // The pause now comes in the last set, after which nothing is left.
        EXPECT_TRUE(GoOn(paused).Succeeded());
        EXPECT_EQ(Take(), after);
    }
    EXPECT_EQ(Accounted(), "2|4\n2|4\n1|3\n1|4");

    // Lowered on the sheet to the two sets that came out, the sets ask for nothing more.
    options.UseCopiesField = false;
    const PrintResult paused = Print();
    Take();
    options.Sets = 2;
    EXPECT_EQ(GoOn(paused).outcome, RunOutcome::NothingPrinted);
    EXPECT_EQ(Take(), "");
    EXPECT_EQ(boxes.Texts().back(), "All that the sheet now asks for has come out already.");

    options.Sets = 0;
    EXPECT_EQ(Print().outcome, RunOutcome::NothingPrinted);
}

TEST_F(SetLoopTest, AFailedSheetIsNamedAndIsWhereTheRunResumes)
{
    AddScans({1, 1, 1});
    RecordAs(Destination::Qyv);
    options.Sets = 2;
    for (const auto& [reverse, name, rest] :
         {std::tuple{false, "c.tif", "c a b c"}, {true, "a.tif", "a c b a"}}) {
        options.ReverseCollation = reverse;
        beforeSheet = [](RunContext&, auto done) {
            if (done == 2)
                throw platform::Error("Paper jam.");
        };
        const PrintResult stopped = Print();
        EXPECT_EQ(stopped.sheets, 2);
        EXPECT_THAT(stopped.problem, testing::HasSubstr(name));
        Take();
        beforeSheet = {};
        EXPECT_TRUE(GoOn(stopped).Succeeded());
        EXPECT_EQ(Take(), rest);
    }
}

TEST_F(SetLoopTest, GoingOnWithAnotherOrderPrintsWhatWasLeftOnceInThatOrder)
{
    enum { Collate = 1, Reverse = 2, OwnCopies = 4, Memory = 8 };
    using enum Destination;
    // Two sets of a, b, c and d, whose copies are 1, 3, 2 and 1; the third sheet jams. The sets
    // on the sheet are the job's, and what came out of them before does not come again.
    const struct {
        Destination kind;
        int before, after, setsAfter;
        const char *first, *rest, *head;
    } cases[] = {
        {Xerox, Collate, Collate | Reverse, 2, "a b", "d c d c b a", "Sets:2  Items:4"},
        {Xerox, Collate, 0, 2, "a b", "a b c*2 d*2", "Sets:2  Items:4"},
        {Xerox, Collate, Collate, 3, "a b", "c d a b c d a b c d", "Sets:3  Items:4"},
        {Xerox, Collate, Collate, 1, "a b", "c d", "Sets:1  Items:2"},
        {Xerox, Collate, Collate | OwnCopies, 2, "a b", "b c b c d", "Sets:2  Items:3"},
        {Xerox, 0, Collate, 2, "a*2 b*2", "c d c d", "Sets:2  Items:2"},
        {Xerox, 0, Reverse, 2, "a*2 b*2", "d*2 c*2", "Sets:2  Items:2"},
        {Xerox, OwnCopies, Collate | OwnCopies, 2, "a b*3", "c c d", "Sets:2  Items:2"},
        {Xerox, OwnCopies, Collate, 2, "a b*3", "c d a c d", "Sets:2  Items:3"},
        {Xerox, Collate | Reverse, Collate, 2, "d c", "a b a b c d", "Sets:2  Items:4"},
        {Qyv, Collate, Collate | Memory, 2, "a b", "c d a b c d", "Sets:2  Items:4"},
        {Qyv, Collate | Memory, Collate | Memory | Reverse, 2, "a*2/1 b/2", "d*2/1 c/4",
         "Sets:2  Items:2"},
        {Qyv, Collate | Memory, Collate, 2, "a*2/1 b/2", "c d c d", "Sets:2  Items:2"},
        {Marjel, OwnCopies, Collate | OwnCopies | Reverse, 2, "a/1 b*3/2", "d/1 c*2/4",
         "Sets:2  Items:2"},
        {PostScript, Collate | OwnCopies, Collate | OwnCopies, 2, "b b", "c a b c d",
         "Sets:2  Items:4"},
        {PostScript, Collate | OwnCopies, Collate, 2, "b b", "a c d", "Sets:2  Items:3"},
    };
    SwitchOnAccounting(station);
    AddScans({1, 3, 2, 1});
    const std::string printLog = platform::WindowsFolder() + "/YZO.LOG";
    const auto useSwitches = [&](int switches) {
        options.DigitalCollation = (switches & Collate) != 0;
        options.ReverseCollation = (switches & Reverse) != 0;
        options.UseCopiesField = (switches & OwnCopies) != 0;
        options.UseSetMemory = (switches & Memory) != 0;
    };
    for (const auto& [kind, before, after, setsAfter, first, rest, head] : cases) {
        SCOPED_TRACE(fmt::format("to {} with {}, then {}", Bits(kind), before, after));
        RecordAs(kind);
        useSwitches(before);
        options.Sets = 2;
        JamAt(2);
        const PrintResult stopped = Print();
        ASSERT_EQ(stopped.outcome, RunOutcome::Stopped);
        EXPECT_EQ(Take(), first);

        beforeSheet = {};
        useSwitches(after);
        options.Sets = setsAfter;
        platform::RemoveFile(printLog);
        const PrintResult resumed = GoOn(stopped);
        EXPECT_EQ(resumed.outcome, RunOutcome::Printed) << resumed.problem;
        EXPECT_EQ(Take(), rest);
        EXPECT_THAT(test::Slurp(printLog), testing::StartsWith("***Printing " + std::string(head)));
    }
}

TEST_F(SetLoopTest, AfterAnyJamEachSheetComesOutOnce)
{
    AddScans({1, 1, 1});
    RecordAs(Destination::Xerox);
    options.DigitalCollation = true;
    options.Sets = 3;
    JamAt(2);
    const PrintResult first = Print();
    ASSERT_EQ(first.outcome, RunOutcome::Stopped);
    EXPECT_EQ(Take(), "a b");

    options.ReverseCollation = true;
    JamAt(3);
    const PrintResult second = GoOn(first);
    ASSERT_EQ(second.outcome, RunOutcome::Stopped);
    EXPECT_EQ(Take(), "c c b");
    // Of the 9 sheets, 2 had come out: this run was to print the other 7.
    EXPECT_THAT(boxes.Texts(), testing::Contains(testing::EndsWith(" 3 of 7 sheets came out.")));

    beforeSheet = {};
    options.DigitalCollation = false;
    EXPECT_TRUE(GoOn(second).Succeeded());
    EXPECT_EQ(Take(), "c b a*2");

    // Of copies sent one by one, only the one that jammed comes again.
    RecordAs(Destination::Hpgl2);
    options.ReverseCollation = false;
    options.Sets = 2;
    JamAt(3);
    const PrintResult third = Print();
    EXPECT_EQ(Take(), "a a b");
    beforeSheet = {};
    EXPECT_TRUE(GoOn(third).Succeeded());
    EXPECT_EQ(Take(), "b c c");

    // A plotter that makes a drawing's copies itself has made both.
    RecordAs(Destination::Xerox);
    JamAt(1);
    EXPECT_EQ(Print().outcome, RunOutcome::Stopped);
    EXPECT_EQ(Take(), "a*2");
    EXPECT_THAT(boxes.Texts().back(), testing::EndsWith(" 2 of 6 sheets came out."));
}

TEST_F(SetLoopTest, AResumeKnowsTheDrawingsThatCameOutAfterTheJobChanged)
{
    AddScans({1, 1, 1});
    RecordAs(Destination::Xerox);
    JamAt(2);
    const PrintResult stopped = Print();
    ASSERT_EQ(stopped.outcome, RunOutcome::Stopped);
    EXPECT_EQ(Take(), "a b");

    // b leaves the job, and e comes in where b lay in memory: e has not come out.
    std::unique_ptr<records::Image> b = job.Take(*job.Drawings()[1]);
    std::unique_ptr<records::Image> e = job.Take(AddScan(job, "e.tif"));
    records::Image* const slot = b.get();
    std::destroy_at(slot);
    std::construct_at(slot, std::move(*e));
    job.Insert(std::move(b));
    ASSERT_EQ(job.Drawings().back().get(), slot);
    // Nor does a drawing that moves become another.
    job.Move(*job.Drawings().front(), jobs::Place::Last());

    beforeSheet = {};
    const PrintResult resumed = GoOn(stopped);
    EXPECT_TRUE(resumed.Succeeded()) << resumed.problem;
    EXPECT_EQ(Take(), "c e");
}

TEST_F(SetLoopTest, WhatIsLeftIsBookedInTheCopiesThatTheResumedRunMakes)
{
    SwitchOnAccounting(station);
    AddScans({1, 3, 2, 1});
    RecordAs(Destination::Marjel);
    options.UseCopiesField = true;
    options.DigitalCollation = false;
    JamAt(2);
    const PrintResult stopped = Print();
    EXPECT_EQ(Take(), "a/1 b*3/2");
    beforeSheet = {};
    EXPECT_TRUE(GoOn(stopped).Succeeded());
    EXPECT_EQ(Take(), "c*2/1 d/4");
    EXPECT_EQ(Accounted(), "3|4\n2|3");
}

TEST_F(SetLoopTest, AnotherProcessWatchesAndCancelsAndASecondPrintIsRefused)
{
    AddScans({1, 1, 1});
    RecordAs(Destination::Xerox);
    beforeSheet = [&](RunContext&, auto done) {
        records::DeviceStatusBlock status = station.DeviceStatus();
        EXPECT_EQ(status.TotalSheets, 3);
        EXPECT_EQ(status.RemainingTime.empty(), done == 0);
        EXPECT_EQ(Print().outcome, RunOutcome::NothingPrinted);
        status.CancelRequested = done == 1;
        station.SetDeviceStatus(status);
    };
    const PrintResult result = Print();
    EXPECT_EQ(result.outcome, RunOutcome::Cancelled);
    EXPECT_FALSE(result.cameOut);
    EXPECT_EQ(Take(), "a b");
    EXPECT_THAT(boxes.Numbers(), testing::ElementsAre(60031));
    EXPECT_THAT(boxes.Texts(),
                testing::ElementsAre("Printing was cancelled. 2 of 3 sheets came out."));
    EXPECT_EQ(station.DeviceStatus().Phase, -1);
}

TEST_F(SetLoopTest, TheAttachedLabelIsAddedOnceAndOnlyTheJobsOwnFileIsStamped)
{
    AddScans({1});
    RecordAs(Destination::Xerox);
    job.Save(test::Scratch("plans.job"));
    job.Header.Contact = "not saved";
    job.SetTitle(test::Scratch("a.tif"));
    WriteLabel("iso.lbl");
    request.banner.AttachEnabled = true;
    request.banner.AttachFile = test::Scratch("iso.lbl");
    EXPECT_TRUE(Print().Succeeded() && Print().Succeeded());

    EXPECT_EQ(job.Drawings()[0]->Members().size(), 1u);
    EXPECT_EQ(test::Slurp(test::Scratch("a.tif")), test::Slurp(test::Scratch("master.tif")));
    const records::JobHeader stored = jobs::ReadJobFile(job.Path()).Blocks.Header;
    EXPECT_TRUE(stored.PrintTime.IsSet());
    EXPECT_EQ(stored.Contact, "");
}

} // namespace
} // namespace shopfloor::output
