#include "peers/simulator/device_simulator.h"
#include "platform/files.h"
#include "platform/station.h"
#include "platform/text.h"
#include "plotengine/scan/scan_panel.h"
#include "plotengine/scan/scan_to_file.h"
#include "plotengine/spool/copy_jobs.h"
#include "print_rig.h"
#include "support/recording_sink.h"

#include <QImage>
#include <QPainter>
#include <gmock/gmock.h>

namespace plotengine {
namespace {

using records::SCAN_DEVICE_STATUS;

class Accounts final : public ScanConsumer {
public:
    void Account(const records::ODBC_SCAN& scan) override
    {
        const std::scoped_lock lock(mutex_);
        scans_.push_back(scan);
    }
    void Copy(const std::string&, const SCAN_DEVICE_STATUS&, int, int) override { ++copies; }
    void EndCopySet() override {}
    void CancelCopySet() override {}

    std::vector<records::ODBC_SCAN> Scans()
    {
        const std::scoped_lock lock(mutex_);
        return scans_;
    }

    std::atomic<int> copies = 0;

private:
    std::mutex mutex_;
    std::vector<records::ODBC_SCAN> scans_;
};

class Scanner {
public:
    explicit Scanner(ScannerKind kind, std::uint32_t ringSize = 40'001, int resolution = 400)
        : device({}, {kind, ringSize}),
          run({.context = {.folder = test::Scratch("scans"),
                           .device = PlotterDevice::Open(),
                           .kind = kind,
                           .settings = {.resolution = resolution}},
               .consumer = accounts,
               .pace = 0.005})
    {}

    records::ODBC_SCAN Scan(const std::string& path, const SCAN_DEVICE_STATUS& panel)
    {
        const std::size_t before = accounts->Scans().size();
        device.Feed(path, panel);
        EXPECT_TRUE(test::Eventually([&] { return accounts->Scans().size() > before; }));
        return accounts->Scans().at(before);
    }

    std::shared_ptr<Accounts> accounts = std::make_shared<Accounts>();
    peers::DeviceSimulator device;
    CScanToFile run;
};

TEST(Scanning, EveryKindAndFormatGivesThePicture)
{
    const std::string picture = test::Picture("original.tif", 1000, 1200);
    const struct {
        int fileType, compression, layout, width;
        ScanFormat format;
    } formats[] = {
        {2, 0, 0, 1000, ScanFormat::Cals},         {1, 3, 0, 1000, ScanFormat::TiffGroup4},
        {1, 1, 0, 1024, ScanFormat::TiffPlain},    {1, 2, 0, 1024, ScanFormat::TiffGroup3},
        {1, 4, 0, 1000, ScanFormat::TiffPackBits}, {1, 3, 3, 1000, ScanFormat::TiffGroup4}};
    for (const int kind : {128, 16, 2}) {
        Scanner scanner(static_cast<ScannerKind>(kind));
        // The halving kind's panel chooses only between CALS and TIFF.
        for (const auto& each : std::span(formats).first(kind == 16 ? 2 : std::size(formats))) {
            SCAN_DEVICE_STATUS panel = peers::DefaultPanel();
            panel.FileType = each.fileType;
            panel.TiffCompression = each.compression;
            panel.TiffLayout = each.layout;
            const records::ODBC_SCAN scan = scanner.Scan(picture, panel);
            EXPECT_EQ(scan.ScanFileFormat, static_cast<int>(each.format));
            EXPECT_EQ(scan.FileSize, platform::GetFileInfo(scan.FileName)->size);
            EXPECT_TRUE(test::Shows(scan.FileName, picture, each.width, 1200))
                << "kind " << kind << ", " << scan.FileName;
        }
    }
    EXPECT_EQ(platform::ListFolder(test::Scratch("scans")).size(), 14u) << "none was overwritten";
}

TEST(Scanning, TheHalvingKindMakesFilesOf200Dpi)
{
    const std::string picture = test::Picture("original.tif", 1048, 600);
    Scanner scanner(ScannerKind::Halving, 0, 200);
    const records::ODBC_SCAN scan = scanner.Scan(picture, peers::DefaultPanel());
    EXPECT_EQ(std::tuple(scan.Width, scan.Length, scan.Resolution), std::tuple(524, 300, 200));
    EXPECT_TRUE(test::Shows(scan.FileName, picture, 524, 300,
                            "-define sample:offset=25 -sample 100%x50% -scale 50%x100% "
                            "-threshold 75%"));
}

TEST(Scanning, ASheetIsPaddedToItsPaperSizeAndPreviewed)
{
    const std::string picture = test::Picture("original.tif", 3400, 4300);
    Scanner scanner(ScannerKind::Copier, 1 << 20);
    scanner.run.Update({.NextNumber = 7, .Pattern = "%s##"});
    SCAN_DEVICE_STATUS panel = peers::DefaultPanel();
    panel.SizeMode = 2;
    panel.AutomaticLength = false;
    const records::ODBC_SCAN scan = scanner.Scan(picture, panel);
    EXPECT_EQ(scan.FileName, test::Scratch("scans/%s07.TIF"));
    EXPECT_TRUE(test::Shows(scan.FileName, picture, 3400, 4400));

    ScanStatus status = scanner.run.GetStatusTable();
    EXPECT_EQ(status.previewLine, 4300);
    EXPECT_EQ(status[ScanText::Format], "TIFF Group 4");
    QImage preview(400, 8, QImage::Format_RGB32);
    QPainter painter(&preview);
    scanner.run.DrawPreview(0, 0, painter);
    EXPECT_GT(qGray(preview.pixel(100, 4)), 128);
    EXPECT_EQ(qGray(preview.pixel(300, 4)), 0) << "beside the sheet";
}

TEST(Scanning, ARescanReplacesTheLastFileOfItsRunWithoutBeingAccountedAgain)
{
    const std::string earlier = test::WriteScratch("scans/FILE0000.TIF", "an earlier run's scan");
    Scanner scanner(ScannerKind::Halving);
    const std::string first =
        scanner.Scan(test::Picture("a.tif", 640, 100), peers::DefaultPanel()).FileName;
    EXPECT_EQ(first, test::Scratch("scans/FILE0001.TIF"));
    SCAN_DEVICE_STATUS again = peers::DefaultPanel();
    again.StateWord = static_cast<std::uint32_t>(ScannerState::Rescan);
    scanner.device.Feed(test::Picture("b.tif", 640, 200), again);
    EXPECT_EQ(scanner.Scan(test::Scratch("a.tif"), peers::DefaultPanel()).FileName,
              test::Scratch("scans/FILE0002.TIF"));
    EXPECT_TRUE(test::Shows(first, test::Scratch("b.tif"), 640, 200));
    EXPECT_EQ(platform::ReadTextFile(earlier), "an earlier run's scan");
}

TEST(Scanning, AScanThatCannotBeWrittenIsShownAndNotHandedOn)
{
    const test::RecordingSink boxes;
    test::WriteScratch("scans", "a file in the folder's place");
    Scanner scanner(ScannerKind::Copier);
    scanner.device.Feed(test::Picture("a.tif", 640, 100));
    ASSERT_TRUE(test::Eventually([&] { return scanner.run.Files().NextNumber == 1; }));
    EXPECT_EQ(boxes.Numbers(), std::vector<std::uint32_t>{62353});
    EXPECT_TRUE(scanner.accounts->Scans().empty());
    EXPECT_EQ(scanner.accounts->copies, 0);
}

TEST(SheetCompletion, PadsAndCutsByTheSizeMode)
{
    platform::ReplaceFile(platform::WindowsFolder() + "/size.ini",
                          "[PAPER_SIZES]\nCOUNT=1\nwidth0=600\nheight0=650\nunits0=1\n");
    const std::vector<PaperSides> custom = ReadCustomPaperSizes();
    const struct {
        int sizeMode, fixedLength;
        bool automatic;
        ScannedSheet sheet;
        int lines, declared;
    } cases[] = {
        {2, 0, false, {1700, 2150, 200}, 2200, 2200},
        {2, 0, true, {3400, 4300}, 4300, 4300},
        {2, 0, false, {9600, 10000}, 10236, 10236},
        {2, 0, false, {3400, 30000}, 30000, 30000},
        {3, 110, true, {3400, 1000, 300}, 3300, 3300},
        {3, 110, true, {3400, 5000}, 5000, 4400},
        {1, 110, false, {3400, 1000, 600}, 6600, 6600},
        {1, 1000, false, {3400, 1000, 400, 40, 80}, 1000, 920},
    };
    for (const auto& each : cases) {
        SCAN_DEVICE_STATUS panel;
        panel.SizeMode = each.sizeMode;
        panel.FixedLength = each.fixedLength;
        panel.AutomaticLength = each.automatic;
        const SheetCompletion done = CompleteSheetSize(each.sheet, panel, {}, custom);
        EXPECT_EQ(std::pair(done.lines, done.declaredLength), std::pair(each.lines, each.declared));
    }
}

TEST(ScanStatus, ALengthIsShownFromItsOwnLineOn)
{
    // A set length (fixed size, no paper length from the copy) from 400 lines, a measured one
    // after 400.
    const struct {
        int sizeMode, sheetLength, lines;
        const char* length;
    } cases[] = {
        {3, 0, 399, ""},          {3, 0, 400, "10.0 in"}, {3, 2000, 400, ""},
        {3, 2000, 401, "1.0 in"}, {2, 0, 400, ""},        {2, 0, 401, "1.0 in"},
    };
    for (const auto& each : cases) {
        SCAN_DEVICE_STATUS panel;
        panel.SizeMode = each.sizeMode;
        panel.SheetLength = each.sheetLength;
        panel.FixedLength = 100;
        panel.ScannedWidth = 4000;
        ScanStatus status;
        status.ShowSheet(panel, true, 400, each.lines);
        EXPECT_EQ(status[ScanText::Length], each.length)
            << "size mode " << each.sizeMode << ", " << each.lines << " lines";
    }

    // As the operator writes numbers.
    SCAN_DEVICE_STATUS panel;
    panel.SizeMode = 3;
    panel.FixedLength = 100;
    ScanStatus status;
    platform::SetDecimalSeparatorSource([] { return std::string(","); });
    status.ShowSheet(panel, true, 400, 400);
    platform::SetDecimalSeparatorSource(nullptr);
    EXPECT_EQ(status[ScanText::Length], "10,0 in");
}

TEST(CopyJobs, ASeriesOfScansIsOneSetOfDrawingsAsThePanelWantsThem)
{
    CSetPrinting queue;
    CopyJobs copies(queue, nullptr);
    SCAN_DEVICE_STATUS panel = peers::DefaultPanel();
    copies.Add("only a file", panel, 3400, 4400);
    panel.OutputMode = 1;
    panel.Position = 5;
    panel.Drawer = 3;
    copies.Add("first", panel, 3400, 4400);
    panel.HorizontalShift = 100;
    panel.CopyTrailingMargin = 254;
    panel.Drawer = 0;
    copies.Add("second", panel, 3400, 4400);
    copies.EndCopySet();

    const auto commands = queue.Queue().TakeAll();
    ASSERT_EQ(commands.size(), 4u);
    EXPECT_EQ(records::Decode<records::PRINTING_SET>(commands[0].Payload).Kind,
              records::SetKind::Copy);
    const records::Image first = records::UnpackImage(commands[1].Payload);
    const records::Image second = records::UnpackImage(commands[2].Payload);
    EXPECT_EQ(std::pair(first.Alignment, first.CopyDrawer),
              std::pair(records::Alignment::Centre, 2));
    EXPECT_EQ(std::tuple(second.Alignment, second.XOffset, second.PaperHeight, second.CopyDrawer),
              std::tuple(records::Alignment::None, 157, 4800, 7));
}

TEST(CopyJobs, ASheetMarkedLastIsASetOfItsOwn)
{
    using records::PRINTING_COMMANDS;
    CSetPrinting queue;
    CopyJobs copies(queue, nullptr);
    SCAN_DEVICE_STATUS panel = peers::DefaultPanel();
    panel.OutputMode = PanelOutput::FileAndCopy;
    panel.NewCopySet = true;
    copies.Add("first", panel, 3400, 4400);
    panel.NewCopySet = false;
    copies.Add("second", panel, 3400, 4400);
    panel.SetMode = PanelSetMode::LastDrawing;
    panel.Copies = 3;
    copies.Add("last", panel, 3400, 4400); // ends its set itself: nothing is left open

    const auto commands = queue.Queue().TakeAll();
    std::vector<PRINTING_COMMANDS> codes;
    for (const auto& each : commands)
        codes.push_back(each.Code);
    using enum PRINTING_COMMANDS;
    ASSERT_THAT(codes, testing::ElementsAre(StartSet, AddImage, AddImage, EndSet, StartSet,
                                            AddImage, EndSet));
    EXPECT_NE(commands[0].Id, commands[4].Id);
    for (const std::size_t each : {1, 2, 3})
        EXPECT_EQ(commands[each].Id, commands[0].Id) << each;
    EXPECT_EQ(commands[5].Id, commands[4].Id);
    EXPECT_EQ(commands[6].Id, commands[4].Id);

    const auto last = records::Decode<records::PRINTING_SET>(commands[4].Payload);
    EXPECT_EQ(std::tuple(last.Kind, last.SetCopies, last.PerDrawingCopies),
              std::tuple(records::SetKind::LastCopy, 3, false));
    EXPECT_EQ(records::UnpackImage(commands[5].Payload).FileName, "last");
}

} // namespace
} // namespace plotengine
