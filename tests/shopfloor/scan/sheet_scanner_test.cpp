#include "graphics/rolls/status_codec.h"
#include "originals.h"
#include "peers/simulator/device_simulator.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "plotengine/device/scan_paper.h"
#include "shopfloor/scan/document_mode.h"
#include "shopfloor/scan/scan_job.h"
#include "shopfloor/scan/scan_names.h"
#include "shopfloor/scan/scan_session.h"
#include "support/folders.h"
#include "support/full_disk.h"
#include "support/recording_sink.h"
#include "support/shell.h"
#include "uistrings/scanner.h"
#include "uistrings/scanning.h"

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>

namespace shopfloor::scan {
namespace {

using plotengine::ScanFormat;
using plotengine::ScannerKind;
using namespace std::chrono_literals;

/// How many pixels of two pictures differ, after ImageMagick's `operations` on the first.
int Differences(const std::string& original, const std::string& scan,
                const std::string& operations = {})
{
    const test::ShellResult result =
        test::TryShell(fmt::format("convert '{}' {} a.pbm 2>/dev/null && convert '{}' b.pbm "
                                   "2>/dev/null && compare -metric AE a.pbm b.pbm null: 2>&1",
                                   original, operations, scan));
    const int count = platform::LeadingInteger(result.output);
    return count == 0 && !result.output.starts_with("0") ? -1 : count;
}

std::string Tag(const std::string& file, const std::string& name)
{
    const std::string found = test::Shell(fmt::format(
        "tiffinfo '{}' 2>/dev/null | grep -o '{}: [0-9]*' | grep -o '[0-9]*$'", file, name));
    return std::string(platform::Trim(found));
}

class Recorder final : public ScanSink {
public:
    void Show(ScanField field, std::string text) override { shown[field] = std::move(text); }
    void ShowRatio(int) override {}
    void ShowRows(const records::BitmapHead&) override {}
    void SheetStarted() override { ++sheetsStarted; }
    void SheetEnded() override { ++sheetsEnded; }
    void SheetScanned(const ScannedFile& file) override
    {
        files.push_back(file);
        files.back().path = platform::ResolvePath(file.path);
    }
    void Beep(bool) override {}
    void SessionEnded() override { ended = true; }

    std::map<ScanField, std::string> shown;
    std::vector<ScannedFile> files;
    bool ended = false;
    int sheetsStarted = 0;
    int sheetsEnded = 0;
};

struct Rig {
    explicit Rig(ScannerKind kind, peers::ScannerOptions options = {})
        : device({.level = records::Destination::Qyv, .rolls = {{14400}}}, WithKind(options, kind)),
          kind(kind)
    {}

    static peers::ScannerOptions WithKind(peers::ScannerOptions options, ScannerKind kind)
    {
        options.kind = kind;
        return options;
    }

    SheetScanner Scanner(SheetChoices choices, std::vector<TablePaper> papers = {})
    {
        const auto opened = plotengine::PlotterDevice::Open();
        platform::Bytes rolls(graphics::FourRollStatusSize);
        EXPECT_TRUE(opened->Control(graphics::PlotterControl::ReadStatus, rolls));
        choices.folder = test::Scratch("scans").string();
        choices.loopTime = 1ms;
        choices.recheckTime = 5ms;
        platform::CreateFolders(choices.folder);
        return SheetScanner(opened, kind, ScannerUnits::FromRollAnswer(rolls), std::move(choices),
                            std::move(papers), recorder, stop);
    }

    records::SCAN_DEVICE_STATUS Panel(int sizeMode = 1, bool measured = true)
    {
        records::SCAN_DEVICE_STATUS panel = peers::DefaultPanel();
        panel.SizeMode = sizeMode;
        panel.AutomaticLength = measured;
        return panel;
    }

    peers::DeviceSimulator device;
    ScannerKind kind;
    Recorder recorder;
    std::atomic<bool> stop = false;
};

TEST(ScanNames, PatternsAreSplitAtTheirFirstRunOfHashesAndOtherwisePlainText)
{
    EXPECT_EQ(DialogFileName("C:\\SCANS", "FILE####", 1, ScanFormat::TiffGroup4),
              "C:\\SCANS\\FILE0001.TIF");
    EXPECT_EQ(DialogFileName("C:\\S", "PLAN", 7, ScanFormat::Cals), "C:\\S\\PLAN.CAL");
    EXPECT_EQ(DialogFileName("C:\\S", "50%_##%d", 3, ScanFormat::Cals), "C:\\S\\50%_03%d.CAL");
    EXPECT_EQ(MakeScanFileName("SCAN####", 7), "SCAN0007.???");
    EXPECT_EQ(MakeScanFileName("SCAN####", 12345, ".tif"), "SCAN12345.tif");
    EXPECT_EQ(MakeScanFileName("PLAN", 7, ".tif"), "PLAN.tif");

    const struct {
        const char* name;
        int number;
    } names[] = {{"FILE0042.TIF", 42}, {"FILE.TIF", -1},           {"FILEX042", 42},
                 {"XFILE0042", -1},    {"C:\\J\\FILE0007.CAL", 7}, {"FILE00421X", 42}};
    for (const auto& [name, number] : names)
        EXPECT_EQ(ScanNumberFromName(name, "FILE####"), number) << name;
}

TEST(ScanJobFiles, APatternWithoutANumberNamesOneFileAndLeavesTheOthersWhereTheyAre)
{
    const std::string scans = test::Scratch("scans");
    const std::string job = test::Scratch("job");
    platform::CreateFolders(job);
    for (const char* name : {"a.tif", "b.tif", "c.tif"})
        test::WriteScratch(std::string("scans/") + name, name);
    ScanJobValues values{.pattern = "PLAN%s", .nextNumber = 1, .renameFiles = true};
    int asked = 0;
    const test::RecordingSink boxes;
    const bool whole = MoveScannedFiles(
        scans, job, values,
        [&asked](const std::string&) {
            ++asked;
            return platform::Answer::No;
        },
        [&values](const MovedScan&) { return values.nextNumber + 1; });
    EXPECT_TRUE(whole);
    EXPECT_EQ(asked, 2) << "once for each file that finds the name taken";
    EXPECT_TRUE(platform::FileExists(platform::JoinPath(job, "PLAN%s.tif")));
    EXPECT_EQ(platform::ListFolder(job).size(), 1u);
    EXPECT_EQ(platform::ListFolder(scans).size(), 2u);
    EXPECT_EQ(boxes.Numbers(), std::vector<unsigned>(2, msg::NoFreeScanName.number));
}

TEST(ScanJobFiles, AStoredPatternLongerThanTheEngineIsToldIsRefused)
{
    const std::string ini = test::Scratch("job.ini");
    for (const std::size_t length : {LongestPattern, LongestPattern + 1}) {
        const std::string pattern = std::string(length - 4, 'P') + "####";
        WriteScanJobIni(ini, {.pattern = pattern, .nextNumber = 12});
        const ScanJobValues read = ReadScanJobIni(ini, {.pattern = "DIALOG##"});
        EXPECT_EQ(read.pattern, length <= LongestPattern ? pattern : "DIALOG##") << length;
        EXPECT_EQ(read.nextNumber, 12);
    }
}

TEST(PaperMatch, SnapsAndMatchesAsTheScannerMeasures)
{
    // 24.3 inches wide snaps to 24; 36.2 inches long is the 24 x 36 size, which adds no rows.
    EXPECT_EQ(plotengine::SnapScannedWidth(9720, true, false), 9600);
    EXPECT_EQ(MatchPaper(9600, 14480, {}, true), (DetectedPaper{9600, 14400}));
    // A3 scanned a little short on a metric scanner is taken for A3.
    EXPECT_EQ(plotengine::SnapScannedWidth(4690, false, false), 4677);
    EXPECT_EQ(MatchPaper(4677, 6590, {}, false), (DetectedPaper{4677, 6614}));
    // The shop's own sizes come first, turned to the sheet's way through.
    EXPECT_EQ(MatchPaper(4000, 6000, std::vector<TablePaper>{{6000, 4000}}, true),
              (DetectedPaper{4000, 6000}));
    EXPECT_FALSE(MatchPaper(1000, 30000, {}, true));
}

TEST(SheetScanner, GivesThePictureAtEitherResolutionForEitherKind)
{
    const std::string original = Original("original.tif", 3000, 2400);
    for (const ScannerKind kind : {ScannerKind::Halving, ScannerKind::Copier}) {
        for (const int resolution : {400, 200}) {
            Rig rig(kind);
            rig.device.Feed(original, rig.Panel());
            SheetScanner scanner = rig.Scanner({.resolution = resolution});
            int counter = 0;
            ASSERT_EQ(scanner.ScanSheet(counter), SheetResult::NextSheet);
            ASSERT_EQ(rig.recorder.files.size(), 1u);
            const std::string scan = rig.recorder.files[0].path;
            EXPECT_EQ(counter, 1);
            EXPECT_EQ(platform::FileNameOf(scan), "FILE0001.TIF");
            EXPECT_EQ(Tag(scan, "Image Width"), resolution == 400 ? "3000" : "1500");
            EXPECT_EQ(Differences(original, scan, resolution == 200 ? "-sample 50%" : ""), 0)
                << static_cast<int>(kind) << " at " << resolution;
            EXPECT_EQ(rig.recorder.files[0].rows, 2400);
        }
    }
}

TEST(SheetScanner, ShowsTheSheetsSizesInTheOperatorsNumbers)
{
    Rig rig(ScannerKind::Halving);
    rig.device.Feed(Original("original.tif", 3000, 2400), rig.Panel());
    SheetScanner scanner = rig.Scanner({.resolution = 400});
    int counter = 0;
    platform::SetDecimalSeparatorSource([] { return std::string(","); });
    const SheetResult result = scanner.ScanSheet(counter);
    platform::SetDecimalSeparatorSource(nullptr);
    ASSERT_EQ(result, SheetResult::NextSheet);
    EXPECT_EQ(rig.recorder.shown[ScanField::ShownWidth], "7,5 in");
    EXPECT_THAT(rig.recorder.shown[ScanField::Length], testing::MatchesRegex("[0-9]+,[0-9] in"));
    // The bytes written are the whole file's, not what had reached it at the last round.
    ASSERT_EQ(rig.recorder.files.size(), 1u);
    EXPECT_EQ(rig.recorder.shown[ScanField::BytesWritten],
              fmt::format("{} bytes", rig.recorder.files[0].fileSize));
}

TEST(SheetScanner, TrimsItsLengthInTheScannersRows)
{
    const std::string original = Original("original.tif", 2000, 3000);
    for (const int resolution : {400, 200}) {
        Rig rig(ScannerKind::Halving);
        records::SCAN_DEVICE_STATUS panel = rig.Panel();
        panel.TrailingMargin = 10; // an inch
        rig.device.Feed(original, panel);
        SheetScanner scanner = rig.Scanner({.resolution = resolution});
        int counter = 0;
        ASSERT_EQ(scanner.ScanSheet(counter), SheetResult::NextSheet);
        EXPECT_EQ(Tag(rig.recorder.files.at(0).path, "Image Length"),
                  resolution == 400 ? "2600" : "1300");
    }
}

TEST(SheetScanner, PadsAShortA3OnAMetricScannerAndKeepsATiledSheetsWidth)
{
    {
        Rig rig(ScannerKind::Halving, {.metric = true});
        rig.device.Feed(Original("a3.tif", 4690, 6590), rig.Panel(1, false));
        SheetScanner scanner = rig.Scanner({});
        int counter = 0;
        ASSERT_EQ(scanner.ScanSheet(counter), SheetResult::NextSheet);
        EXPECT_EQ(Tag(rig.recorder.files.at(0).path, "Image Length"), "6614");
    }
    {
        // 17 inches snap to 11.5, far inside the sheet: the tiles keep its whole width.
        Rig rig(ScannerKind::Halving);
        rig.device.Feed(Original("wide.tif", 6800, 2000), rig.Panel(1, false));
        SheetScanner scanner = rig.Scanner({.tiled = true});
        int counter = 0;
        ASSERT_EQ(scanner.ScanSheet(counter), SheetResult::NextSheet);
        EXPECT_EQ(Tag(rig.recorder.files.at(0).path, "Image Width"), "6800");
    }
}

TEST(SheetScanner, ARescanReusesTheNumberAndAFailedOneKeepsTheEarlierFile)
{
    const std::string original = Original("original.tif", 2000, 1600);
    Rig rig(ScannerKind::Halving);
    SheetScanner scanner = rig.Scanner({});
    int counter = 0;
    rig.device.Feed(original, rig.Panel());
    ASSERT_EQ(scanner.ScanSheet(counter), SheetResult::NextSheet);
    const std::string first = rig.recorder.files.at(0).path;
    const std::string before = test::Slurp(first);

    records::SCAN_DEVICE_STATUS again = rig.Panel();
    again.StateWord = 5;
    rig.device.Feed(original, again);
    ASSERT_EQ(scanner.ScanSheet(counter), SheetResult::NextSheet);
    EXPECT_EQ(counter, 1);
    ASSERT_EQ(rig.recorder.files.size(), 2u);
    EXPECT_EQ(rig.recorder.files[1].path, first);
    EXPECT_TRUE(rig.recorder.files[1].rescan);

    // A file that cannot be written is reported, neither accounted nor added, and the earlier
    // file of its name stays whole.
    test::RecordingSink boxes;
    rig.device.Feed(original, again);
    {
        const test::FullDisk full(200);
        EXPECT_EQ(scanner.ScanSheet(counter), SheetResult::NextSheet);
    }
    EXPECT_EQ(rig.recorder.files.size(), 2u);
    EXPECT_EQ(rig.recorder.sheetsStarted, 3);
    EXPECT_EQ(rig.recorder.sheetsEnded, 3);
    ASSERT_EQ(boxes.Numbers().size(), 1u);
    EXPECT_EQ(boxes.Numbers()[0], msg::ScanFailed.number);
    EXPECT_EQ(test::Slurp(first), before);
    EXPECT_EQ(platform::ListFolder(platform::FolderOf(first)).size(), 1u);
}

TEST(SheetScanner, StoppingWhileWaitingWritesNothing)
{
    Rig rig(ScannerKind::Halving);
    ScanProgress progress;
    std::optional<ScanSession> session;
    SessionSetup setup{.device = plotengine::PlotterDevice::Open(),
                       .kind = ScannerKind::Halving,
                       .choices = {.folder = test::Scratch().string(), .loopTime = 1ms}};
    session.emplace(std::move(setup), progress);
    std::this_thread::sleep_for(100ms);
    session->RequestStop();
    session->Wait();
    const ScanUpdates updates = progress.Take();
    EXPECT_TRUE(updates.ended);
    EXPECT_TRUE(updates.scanned.empty());
    EXPECT_EQ(updates.lowBeeps, 1);
    EXPECT_TRUE(platform::ListFolder(test::Scratch().string()).empty());
}

TEST(DocumentMode, DescribesTheDocumentInEveryHeaderAndNamesItsFolderBesideTheScans)
{
    const platform::SystemTime now{
        .year = 2026, .month = 3, .day = 9, .hour = 7, .minute = 5, .second = 4};
    EXPECT_EQ(ScanDescription(nullptr, now),
              "1.0\r14\r\r\r\r\r3/9/26\r 7:05:04\r\rFalse\rFalse\rFalse\rTrue\r\r\r1\r");
    const DocumentInfo document{
        .name = "Bridge", .description = "North span", .third = "R-12", .firstFlag = true};
    EXPECT_EQ(ScanDescription(&document, now),
              "1.0\r14\r\r\r\r\r3/9/26\r 7:05:04\rR-12\rTrue\rFalse\rFalse\rTrue\r\r\r1\r");
    EXPECT_EQ(DocumentDataText(document), "1.0\r2\rBridge\rNorth span\r");
    EXPECT_EQ(DocumentFolder("C:\\SCANS\\JOB1\\", "Bridge"), "C:\\SCANS\\Bridge");
    EXPECT_EQ(DocumentDateTime(now), "3/9/26   7:05:04");
    const DocumentInfo longText{.third = std::string(600, 'x')};
    EXPECT_EQ(ScanDescription(&longText, now).size(), DescriptionBlockSize);
}

} // namespace
} // namespace shopfloor::scan
