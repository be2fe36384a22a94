#include "ledgerdb/client/period.h"
#include "peers/printhost/print_host.h"
#include "peers/simulator/device_simulator.h"
#include "platform/files.h"
#include "platform/process.h"
#include "plotengine/drawing_exports.h"
#include "shopfloor/settings/settings.h"
#include "station/running_host.h"
#include "support/sqlite.h"
#include "support/ui/windows.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTreeWidget>

namespace peers {
namespace {

using test::Drawing;
using test::StartHost;

void EndHost(platform::Process& host)
{
    host.Terminate(std::chrono::minutes(1));
    EXPECT_EQ(host.Wait(), 0) << host.ErrorOutput();
}

std::string Accounts(std::string_view query)
{
    return test::Sql(ledgerdb::CurrentPeriodFile(), query);
}

bool EventuallyInWindows(auto condition)
{
    return test::Eventually([&] {
        QApplication::processEvents();
        return condition();
    });
}

TEST(PrintHost, PrintsAnotherProcessesSetsToFilesAndAccountsEachSheet)
{
    platform::Process host = StartHost({"--output", "files"});
    EXPECT_EQ(platform::RunProgram({test::BinaryPath("plotter")}).exitCode, 1) << "a second host";

    test::WaitingQueue queue;
    // The last is wide enough that 1 MB of band memory gives it bands of 522 rows, and 64 MB the
    // file output's 1,024.
    const std::vector drawings{Drawing("a.tif", 3400, 4400), Drawing("b.tif", 1001, 700),
                               Drawing("c.tif", 800, 3600), Drawing("d.tif", 14400, 4000)};
    for (const std::uint32_t megabytes : {1, 64}) {
        records::PRINTING_SET set = queue.NewSet();
        set.BandMemory = megabytes << 20;
        set.Options.CalsOutDirectory = test::Scratch(std::to_string(megabytes));
        ASSERT_EQ(queue.Print(set, drawings), 0);
    }
    EndHost(host);

    EXPECT_TRUE(test::Shows(test::Scratch("1/a.TIF"), drawings[0].FileName, 3400, 4400));
    EXPECT_TRUE(test::Shows(test::Scratch("1/b.TIF"), drawings[1].FileName, 1001, 3000));
    EXPECT_TRUE(test::Shows(test::Scratch("1/c.TIF"), drawings[2].FileName, 800, 3600));
    for (const char* folder : {"1/d.TIF", "64/d.TIF"})
        EXPECT_TRUE(test::Shows(test::Scratch(folder), drawings[3].FileName, 14400, 4000));
    test::Shell("diff -r 1 64");
    const std::string sizes = "215.9|279.4\n63.6|190.5\n50.8|228.6\n914.4|254.0";
    EXPECT_EQ(Accounts("select round(WidthMM, 1), round(LengthMM, 1) from ExtendedAccounting"),
              sizes + "\n" + sizes);
}

TEST(PrintHost, EachSheetOnThePlotterIsAccountedAsItCameOut)
{
    // A 36-inch roll of vellum and a 24-inch roll of bond.
    DeviceSimulator device(
        {.rolls = {{14400, records::Media::Vellum}, {9600}}, .folder = test::Scratch("sheets")});
    platform::Process host = StartHost({});
    test::WaitingQueue queue;
    // Both at 100%, each on paper larger than itself.
    std::vector drawings{Drawing("plan.tif", 12000, 8000), Drawing("detail.tif", 3000, 4000)};
    drawings[0].Media = records::Media::Vellum;
    drawings[0].PaperWidth = 14400;
    drawings[0].PaperHeight = 9600;
    drawings[1].PaperWidth = 3400;
    drawings[1].PaperHeight = 4400;
    ASSERT_EQ(queue.Print(queue.NewSet(), drawings), 0);
    EndHost(host);

    // What came out: the whole roll's width, by the paper's length, at 400 dots per inch.
    const auto sheets = device.Sheets();
    ASSERT_EQ(sheets.size(), 2u);
    EXPECT_EQ(sheets[0].job.Drawer, 0u);
    EXPECT_EQ(sheets[1].job.Drawer, 1u);
    EXPECT_EQ(test::Shell("tiffinfo " + sheets[0].file + " " + sheets[1].file +
                          " | grep -o 'Width: [0-9]* Image Length: [0-9]*' | tr '\\n' ' '"),
              "Width: 14400 Image Length: 9600 Width: 9600 Image Length: 4400 ");
    EXPECT_EQ(Accounts("select Media, PaperFormat, Copies, round(Meters, 4), round(SquareFeet, 4), "
                       "round(WidthMM, 1), round(LengthMM, 1), PlotterType, "
                       "substr(Filename, -10) from ExtendedAccounting"),
              "2|43|1|0.5574|6.0|914.4|609.6|128|h/plan.tif\n"
              "1|255|1|0.1703|1.8333|609.6|279.4|128|detail.tif");
    // Sheet by sheet, the lengths and areas per medium are left to the set's row.
    EXPECT_EQ(Accounts("select PaperPrints, PolyesterPrints, TotalOriginals, TotalEnlarged, "
                       "TotalReduced, NumberOfSheets, NumberOfSets, SqFeetBond + SqFeetVellum "
                       "from SetAccounting s join AccountingInformation a on a.Key = s.Key"),
              "0|1|1|0|0|1|1|0.0\n1|0|1|0|0|1|1|0.0");
}

TEST(PrintHost, ASetThatIsOpenAtTheEndIsAccountedAsFarAsItCameAndFails)
{
    platform::Process host = StartHost({"--output", "files", "--accounting", "sets"});
    test::WaitingQueue queue;
    queue.Post(queue.NewSet(), {Drawing("a.tif", 4800, 4800)}, false);
    ASSERT_TRUE(test::Eventually([] { return platform::FileExists(test::Scratch("out/a.TIF")); }));
    EndHost(host);
    EXPECT_NE(queue.NextResult(), 0);
    EXPECT_EQ(Accounts("select SqFeetBond from SetAccounting"), "1.0");
}

TEST(PrintHost, LeavesTheNameOfTheJobLogFree)
{
    auto settings = shopfloor::Settings::Open();
    settings.SetSettingBool("LOG/LOGGING", true);
    settings.Save();
    platform::Process host = StartHost({"--output", "files"});
    test::WaitingQueue queue;
    EXPECT_EQ(queue.Print(queue.NewSet(), {Drawing("a.tif")}), 0);
    EndHost(host);
    EXPECT_FALSE(platform::FileExists(ledgerdb::CurrentPeriodFile()));
}

TEST(PrintHost, AKilledHostLeavesItsJobUnsettledAndTheQueueUsable)
{
    platform::Process host = StartHost({"--output", "files"});
    test::WaitingQueue queue;
    const plotengine::SetId set = queue.Post(queue.NewSet(), {Drawing("a.tif")}, false);
    ASSERT_TRUE(test::Eventually([] { return platform::FileExists(test::Scratch("out/a.TIF")); }));
    host.Kill();
    EXPECT_FALSE(platform::FindWindowByTag(platform::PrintHostTag));
    ASSERT_TRUE(queue.producer.EndSet(set));
    EXPECT_TRUE(platform::FileExists(test::Scratch("ERQLock.lck")));

    const platform::Process next = StartHost({"--output", "files"});
    EXPECT_EQ(queue.Print(queue.NewSet(), {Drawing("b.tif")}), 0);
    EXPECT_EQ(queue.Notices(), (std::vector<test::WaitingQueue::Notice>{{0, 2}}));
}

TEST(PrintHost, AScanIsFiledAccountedAndCopied)
{
    DeviceSimulator device({.rolls = {{4400}}, .folder = test::Scratch("sheets")});
    records::SCAN_DEVICE_STATUS panel = DefaultPanel();
    panel.OutputMode = panel.SetMode = 3;
    panel.Copies = 2;
    panel.Drawer = 10;
    panel.Orientation = 1;
    const std::string original = test::Picture("original.tif", 1600, 2000);
    device.Feed(original, panel);
    {
        HostOptions options;
        options.scanner.emplace().folder = test::Scratch("scans");
        PrintHost host(options);
        host.show();
        host.setCurrentIndex(1);
        ASSERT_TRUE(EventuallyInWindows([&] { return device.Sheets().size() == 2; }));
        test::Snapshot(host, "print-host-scanner");
    }
    EXPECT_TRUE(test::Shows(test::Scratch("scans/FILE0000.TIF"), original, 1600, 2000));
    EXPECT_TRUE(test::Shows(device.Sheets()[1].file, original, 4416, 4394));
    EXPECT_EQ(Accounts("select count(*) from SetAccounting"), "3");
}

TEST(PrintHost, TheOperatorCancelsASetInItsWindowAndRemovesAFailedOneFromTheList)
{
    PrintHost host({.output = records::Destination::RasterFile, .accounting = 0});
    host.show();
    test::WaitingQueue queue;
    records::PRINTING_SET endless = queue.NewSet();
    endless.SetCopies = 1'000'000;
    queue.Post(endless, {Drawing("a.tif")});
    records::Image missing = Drawing("b.tif");
    missing.FileName += ".gone";
    queue.Post(queue.NewSet(), {missing});

    auto& list = test::Child<QTreeWidget>(host, "sets");
    ASSERT_TRUE(EventuallyInWindows(
        [&] { return host.findChild<QWidget*>("printJob") && list.topLevelItemCount() == 2; }));
    test::Snapshot(host, "print-host");
    test::Click(test::Child<QWidget>(host, "printJob"), "cancel");
    ASSERT_TRUE(EventuallyInWindows(
        [&] { return !host.findChild<QWidget*>("printJob") && list.topLevelItemCount() == 1; }));
    EXPECT_EQ(queue.Notices(), (std::vector<test::WaitingQueue::Notice>{{1, 1}, {1, 2}}));
    EXPECT_EQ(list.topLevelItem(0)->text(1), "Failed");

    list.topLevelItem(0)->setSelected(true);
    test::Click(host, "remove");
    EXPECT_TRUE(EventuallyInWindows([&] { return list.topLevelItemCount() == 0; }));
}

TEST(PlotEngine3, ItsExportsAnswerWithoutAnEngineAndPrintATestSetWithOne)
{
    const EngineLibrary engine("PlotEngine3");
    const platform::Module library = *platform::Module::Load("PlotEngine3");
    EXPECT_EQ(engine.DestroySet(nullptr, 1), 0);
    EXPECT_EQ(engine.GetMasterList(nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(library.Find<decltype(plotengine::GetScanSettings)>("GetScanSettings")(nullptr), 0);

    // Without a scanner the status record comes back as it was, and nothing is drawn.
    const auto texts = [](const plotengine::ScannerStatusTable& table) {
        return std::vector<std::string>(table.texts.begin(), table.texts.end());
    };
    const plotengine::ScannerStatusTable* before = engine.ScannerRefresh(0, 0, 0, nullptr);
    const std::vector<std::string> shown = texts(*before);
    EXPECT_EQ(shown, std::vector<std::string>(shown.size(), ""));
    const auto numbers = std::pair(before->resolution, before->previewLine);
    QImage canvas(64, 64, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    const QImage blank = canvas.copy();
    {
        QPainter painter(&canvas);
        const plotengine::ScannerStatusTable* after = engine.ScannerRefresh(0, 5, 5, &painter);
        EXPECT_EQ(after, before);
        EXPECT_EQ(texts(*after), shown);
        EXPECT_EQ(std::pair(after->resolution, after->previewLine), numbers);
    }
    EXPECT_EQ(canvas, blank);

    records::Image drawing;
    drawing.FileName = test::Picture("a.tif", 1000, 900);
    drawing.FileFormat = records::FileFormat::Label;
    library.Find<decltype(plotengine::ValidatePImage)>("ValidatePImage")(&drawing);
    EXPECT_EQ(drawing.Width, 1000);

    DeviceSimulator device({.folder = test::Scratch("sheets")});
    const plotengine::PrinterStartRecord start;
    const auto* running = engine.PrinterStart(&start, 0);
    EXPECT_EQ(engine.PrinterStart(&start, 0), running);
    EXPECT_EQ(engine.Print8845(drawing.FileName.c_str(), nullptr, nullptr), -1);
    EXPECT_TRUE(test::Eventually([&] { return device.Sheets().size() == 2; }));
    EXPECT_EQ(engine.PrinterExit(nullptr), 1);
}

} // namespace
} // namespace peers
