#include "imaging/vectorcode/juv_header.h"
#include "platform/files.h"
#include "platform/station.h"
#include "plotengine/print/drawing_files.h"
#include "plotengine/print/engine_options.h"
#include "plotengine/spool/accounting_records.h"
#include "plotengine/spool/print_engine.h"
#include "plotengine/spool/set_list.h"
#include "print_rig.h"

#include <gmock/gmock.h>

namespace plotengine {
namespace {

using records::DeviceJobFlags;
using testing::ElementsAre;
using testing::Pair;

records::Image Named(std::string name, int copies = 1)
{
    records::Image drawing;
    drawing.FileName = std::move(name);
    drawing.Copies = copies;
    drawing.Visible = true;
    return drawing;
}

/// The names of up to `most` sheets, with "<" before a set's first and ">" behind its last.
std::string PrintSheets(SetList& sets, int most = 100)
{
    const records::ODBC_COLLECT account;
    std::string names;
    for (std::optional<SheetOrder> order; most-- > 0 && (order = sets.ChooseSheet());) {
        names += fmt::format("{}{}{}", HasAny(order->flags, DeviceJobFlags::FirstSheet) ? "<" : "",
                             order->drawing.FileName,
                             HasAny(order->flags, DeviceJobFlags::LastSheet) ? ">" : "");
        sets.SheetPrinted(*order, &account);
    }
    return names;
}

TEST(SetList, PrintsPassesOrEachDrawingsCopiesAndThenTellsTheQueue)
{
    const struct {
        bool perDrawing;
        int passes;
        std::vector<int> copies;
        const char* sheets;
        std::int64_t told;
    } cases[] = {
        {false, 2, {5, 0, 1}, "<123123>", JobPrinted},
        {true, 1, {2, 1, 3}, "<112333>", JobPrinted},
        {true, 1, {0, 1, 0, 1, 0}, "<24>", JobPrinted},
        {true, 1, {0}, "", JobFailed},
        {false, 0, {1}, "", JobFailed},
        {false, 1, {}, "", JobFailed},
    };
    test::WaitingQueue queue;
    for (const auto& each : cases) {
        SetList sets;
        records::PRINTING_SET set = queue.NewSet();
        set.PerDrawingCopies = each.perDrawing;
        set.SetCopies = each.passes;
        sets.AddSet(1, set);
        for (int number = 1; const int copies : each.copies)
            sets.AddImagetoSet(1, Named(std::to_string(number++), copies));
        sets.EndSet(1);
        EXPECT_EQ(PrintSheets(sets), each.sheets);
        EXPECT_TRUE(sets.Sets().empty()) << each.sheets;
        EXPECT_EQ(queue.NextResult(), each.told) << each.sheets;
    }
}

TEST(SetList, NumbersTheDrawingsOfASetAndTheirMembersWithThem)
{
    SetList sets;
    sets.AddSet(7, {.SetCopies = 1});
    for (const char* name : {"a", "b", "c"}) {
        records::Image drawing = Named(name);
        drawing.AddMember(std::make_unique<records::Image>(Named(std::string(name) + "+")));
        sets.AddImagetoSet(7, std::move(drawing));
    }
    sets.EndSet(7);

    ASSERT_EQ(sets.Sets().size(), 1u);
    const SET_BLOCK& set = sets.Sets().front();
    EXPECT_EQ(set.state, SetState::Closed);
    ASSERT_EQ(set.drawings.size(), 3u);
    for (int number = 1; const SetDrawing& each : set.drawings) {
        EXPECT_EQ(std::pair(each.image.SheetNumber, each.image.PrintCounter), std::pair(number, 1));
        ASSERT_EQ(each.image.Members().size(), 1u);
        const records::Image& member = *each.image.Members().front();
        EXPECT_EQ(std::pair(member.SheetNumber, member.PrintCounter), std::pair(number, 1));
        ++number;
    }
}

TEST(PrintEngine, QueuesATestSetOfTwoSheetsUnderItsOwnNumbers)
{
    const std::string path = test::Picture("a.tif", 64, 48);
    PrintEngine engine({});
    std::vector<records::PRINTING_COMMAND> commands;
    {
        // The spooler waits while the test takes the records itself.
        const std::scoped_lock lock(engine.Queue().Queue().Mutex());
        engine.Print8845(path);
        commands = engine.Queue().Queue().TakeAll();
    }

    using enum records::PRINTING_COMMANDS;
    std::vector<records::PRINTING_COMMANDS> codes;
    for (const auto& each : commands)
        codes.push_back(each.Code);
    ASSERT_THAT(codes, ElementsAre(StartSet, AddImage, AttachImage, AddImage, AttachImage, EndSet));
    const std::uint32_t id = commands.front().Id;
    EXPECT_GT(id, CSetPrinting::EngineIds);
    for (const auto& each : commands)
        EXPECT_EQ(each.Id, id);

    const auto set = records::Decode<records::PRINTING_SET>(commands[0].Payload);
    EXPECT_EQ(std::tuple(set.JobPath, set.SetCopies, set.Kind),
              std::tuple("A good job", 1, records::SetKind::Print));
    for (const std::size_t sheet : {1, 3}) {
        EXPECT_EQ(records::UnpackImage(commands[sheet].Payload).FileName, path);
        const auto shifted = records::Decode<records::StoredImage>(commands[sheet + 1].Payload);
        EXPECT_EQ(std::tuple(shifted.FileName, shifted.XOffset, shifted.YOffset),
                  std::tuple(path, -800, -800));
    }
}

TEST(SetList, AnOpenSetHoldsBackItsEqualsButNotACopyJob)
{
    SetList sets;
    for (const std::uint32_t id : {1, 2, 3})
        sets.AddSet(id, {.SetCopies = 1,
                         .Kind = id == 3 ? records::SetKind::Copy : records::SetKind::Print});
    sets.AddImagetoSet(1, Named("a"));
    sets.AddImagetoSet(2, Named("b"));
    sets.EndSet(2);
    EXPECT_EQ(PrintSheets(sets), "<a");

    sets.AddImagetoSet(1, Named("A"));
    sets.AddImagetoSet(3, Named("c"));
    sets.EndSet(3);
    EXPECT_EQ(PrintSheets(sets), "<c>A");
    sets.EndSet(1);
    EXPECT_EQ(PrintSheets(sets), "<b>");
}

TEST(SetList, ASetThatIsCutShortIsNeverReportedAsPrinted)
{
    test::WaitingQueue queue;
    SetList sets;
    for (const std::uint32_t id : {1, 2, 3, 4}) {
        sets.AddSet(id, queue.NewSet());
        sets.AddImagetoSet(id, Named("a"));
        sets.AddImagetoSet(id, Named("b"));
        sets.EndSet(id);
    }
    EXPECT_EQ(PrintSheets(sets, 1), "<a");
    sets.DestroySet(2);
    sets.DestroySet(1);
    EXPECT_EQ(sets.Sets().size(), 3u) << "the set that is printing goes only with the next choice";
    EXPECT_EQ(PrintSheets(sets, 1), "<a");
    sets.CancelSet(3);
    EXPECT_EQ(PrintSheets(sets, 1), "<a");
    sets.DestroyAll();
    EXPECT_THAT(queue.Notices(), ElementsAre(Pair(1, 2), Pair(1, 1), Pair(1, 3), Pair(1, 4)));
}

TEST(DrawingFiles, OnlyFilesThatReallyLieInTheTemporaryAreaAreDeleted)
{
    const std::string area = platform::TempFolder() + "/RZM1";
    platform::CreateFolders(area);
    const std::string pens = test::WriteScratch("shop.pen", "x");
    const auto survives = [&](const std::string& path, bool keep) {
        platform::ReplaceFile(path, "x");
        records::Image drawing = Named(path);
        drawing.PenSetFileName = pens;
        drawing.KeepFile = keep;
        DrawingFiles{drawing};
        return platform::FileExists(path);
    };
    EXPECT_FALSE(survives(area + "/rzm1.TMP", false));
    EXPECT_TRUE(survives(area + "/rzm1.TMP", true));
    EXPECT_TRUE(survives(area + "/plan.tmp", false));
    EXPECT_TRUE(survives(area + "/../../rzm2.tmp", false));
    EXPECT_TRUE(platform::FileExists(pens));
}

TEST(Accounting, KnowsPaperFormatsAndKeepsFractions)
{
    EXPECT_EQ(PaperFormatOf(6850, 4350), 31);
    EXPECT_EQ(PaperFormatOf(13244, 18724), 10);
    EXPECT_EQ(PaperFormatOf(6900, 4400), 255);

    SheetOrder order;
    order.drawing.PaperWidth = 3000;
    order.drawing.Width = 2000;
    order.drawing.Media = static_cast<records::Media>(12);
    const auto sheet =
        SheetAccount(order, {.printedWidth = 1700, .printedLength = 2400, .resolution = 200});
    EXPECT_EQ(sheet.Width, 8.5);
    EXPECT_EQ(sheet.Scale, 1.5);
    records::SetAccountingTotals totals;
    CalcTotals(sheet, totals);
    EXPECT_DOUBLE_EQ(totals.SquareFeet[records::Media::Bond], 8.5 / 12);
    EXPECT_DOUBLE_EQ(totals.LinearMetres[records::Media::Bond], 0.3048);
}

TEST(Accounting, AConvertedSheetIsBookedUnderTheCustomersFile)
{
    SheetOrder order;
    const SheetResult printed{.printedWidth = 1700, .printedLength = 2400, .resolution = 200};
    order.drawing.FileName = test::Picture("plain.tif", 64, 48);
    order.drawing.FileFormat = records::FileFormat::TiffIntel;
    EXPECT_EQ(SheetAccount(order, printed).FileName, order.drawing.FileName);

    const auto head =
        imaging::StoreJuvHeader({.sourceName = "/customers/big/plan.plt", .sourceFormat = 4});
    order.drawing.FileName =
        test::WriteScratch("JUV/plan.JUV", std::string(head.begin(), head.end())).string();
    order.drawing.FileFormat = records::FileFormat::VectorCode;
    EXPECT_EQ(SheetAccount(order, printed).FileName, "/customers/big/plan.plt");

    // A page of a PDF, and the page converted once more for printing.
    order.drawing.SourceDocument = "/customers/flange.pdf";
    EXPECT_EQ(SheetAccount(order, printed).FileName, "/customers/flange.pdf");
    order.drawing.FileName = test::Picture("flange_P1.TIF", 64, 48);
    order.drawing.FileFormat = records::FileFormat::TiffIntel;
    EXPECT_EQ(SheetAccount(order, printed).FileName, "/customers/flange.pdf");
}

TEST(Accounting, ASheetCountsAtItsOwnScaleAndOnTheMediumOfItsRoll)
{
    // A 34 x 22 inch drawing on 36 x 24 inch paper.
    SheetOrder order;
    order.drawing.PaperWidth = 14400;
    order.drawing.PaperHeight = 9600;
    order.drawing.Width = 6800;
    order.drawing.Height = 4400;
    order.drawing.HorzDPI = order.drawing.VertDPI = 200;
    order.drawing.Media = records::Media::Bond;
    const SheetResult printed{.printedWidth = 7200, .printedLength = 4800, .resolution = 200};
    const struct {
        double ownScale;
        double accounted;
    } cases[] = {{1.0, 1.0}, {0.5, 0.5}, {1.25, 1.25}, {0, 1.059}};
    for (const auto& [ownScale, accounted] : cases) {
        order.drawing.Scale = ownScale;
        EXPECT_EQ(SheetAccount(order, printed).Scale, accounted) << ownScale;
    }

    EXPECT_EQ(SheetAccount(order, printed).Media, records::Media::Bond);
    SheetResult onVellum = printed;
    onVellum.media = records::Media::Vellum;
    const auto sheet = SheetAccount(order, onVellum);
    EXPECT_EQ(sheet.Media, records::Media::Vellum);
    records::SetAccountingTotals totals;
    CalcTotals(sheet, totals);
    EXPECT_DOUBLE_EQ(totals.SquareFeet[records::Media::Vellum], 6);
    EXPECT_EQ(totals.SquareFeet[records::Media::Bond], 0);
}

TEST(ControllerBandMemory, FollowsTheFreeMemoryUpToTheBuildsLimit)
{
    const EngineBuild earlier = {.largestControllerBandMemory = 32 << 20};
    EXPECT_EQ(ControllerBandMemory(65536, earlier), 4u << 20);
    EXPECT_EQ(ControllerBandMemory(512000, {}), 32u << 20);
    EXPECT_EQ(ControllerBandMemory(512001, {}), 64u << 20);
    EXPECT_EQ(ControllerBandMemory(512001, earlier), 32u << 20);
}

} // namespace
} // namespace plotengine
