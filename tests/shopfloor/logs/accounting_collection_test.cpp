#include "imaging/vectorcode/juv_header.h"
#include "ledgerdb/client/period.h"
#include "platform/files.h"
#include "records/image.h"
#include "shopfloor/logs/accounting_collection.h"
#include "shopfloor/settings/global_settings.h"
#include "shopfloor/shell/station.h"
#include "support/folders.h"
#include "support/recording_sink.h"
#include "support/sqlite.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

namespace shopfloor::logs {
namespace {

using records::Destination;
using records::Media;
using testing::ElementsAre;
using testing::HasSubstr;

class Accounting : public testing::Test {
protected:
    Accounting()
    {
        station.Tree().SetSettingBool("LOG/LOGGING", true);
        station.Tree().SetSettingBool("LOG/ODBCLOGGING", true);
        station.Reload();
        settings.SheetAndSetLogging = false;
        job.Company = "Acme";
        for (records::Image& drawing : drawings) {
            drawing.FileName = "/jobs/deck.plt";
            drawing.PaperWidth = drawing.Width = 36 * 400;
            drawing.PaperHeight = drawing.Height = 24 * 400;
            drawing.PaperHorzDPI = drawing.PaperVertDPI = 400;
            drawing.Copies = 2;
            drawing.Visible = true;
        }
    }

    AccountingCollection For(Destination destination)
    {
        return {station, job, "Pier", options, destination};
    }

    /// True when the set went to the job log.
    bool Print(Destination destination = Destination::Xerox, int sets = 1)
    {
        AccountingCollection accounting = For(destination);
        accounting.AcctStartSet(sets);
        for (const records::Image& drawing : drawings)
            accounting.AcctAddImage(drawing, JobKind::Print, drawing.PaperWidth,
                                    drawing.PaperHeight);
        accounting.AcctApplySetCount(sets, 3);
        return accounting.AddJob({{&drawings[0], &drawings[1], &drawings[2]}, "pier.job", sets});
    }

    /// Reads the rows, and starts a new file.
    std::string Take(std::string_view columns) const
    {
        const std::string rows = test::Sql(
            file, fmt::format("select {} from SetAccounting s join AccountingInformation using "
                              "([Key]) join ExtendedAccounting using ([Key])",
                              columns));
        platform::RemoveFile(file);
        return rows;
    }

    shell::Station station;
    LogValues& settings = station.Values().Log;
    std::string file = ledgerdb::CurrentPeriodFile();
    records::JobHeader job;
    records::PrinterOptions options;
    std::array<records::Image, 3> drawings;
};

TEST_F(Accounting, ASetSumsToTheSameInBothModes)
{
    const char* sums = "count(*), sum(LinearFeetBond), sum(SqFeetBond), sum(PaperPrints), "
                       "sum(TotalOriginals), count(distinct SetGUID), max(Company)";
    drawings[1].Media = static_cast<Media>(12);
    EXPECT_FALSE(Print());
    EXPECT_EQ(Take(sums), "1|6.0|18.0|3|3|1|Acme");
    EXPECT_EQ(station.Counters().job, 1);
    EXPECT_THAT(station.Recent(shell::RecentList::Logs).Paths(), ElementsAre(file));

    settings.WuqLogging = true;
    Print();
    EXPECT_EQ(Take(sums), "3|6.0|18.0|3|3|1| ");
    EXPECT_EQ(station.Counters().job, 4);
    Print(Destination::Controller);
    EXPECT_EQ(Take(sums), "4|6.0|18.0|3|3|1|Acme");
    Print(Destination::Marjel); // Without a print host, so nobody else accounts these.
    EXPECT_EQ(Take("count(*)"), "3");
}

TEST_F(Accounting, SheetsThatThePrinterRepeatsAreAllBilled)
{
    const struct {
        Destination destination;
        bool ownCopies, collated, perSheet;
        const char* expected;
    } cases[] = {
        {Destination::Xerox, false, true, false, "18.0|5|3|6.0|914.4"},
        {Destination::Xerox, true, true, false, "18.0|5|3|12.0|914.4"},
        {Destination::PostScript, false, false, false, "90.0|5|3|6.0|914.4"},
        {Destination::PostScript, true, false, false, "36.0|5|6|12.0|914.4"},
        {Destination::Qyv, false, false, false, "90.0|5|3|6.0|914.4"},
        {Destination::Qyv, true, false, false, "36.0|1|6|12.0|914.4"},
        {Destination::Qyv, false, false, true, "90.0|1|3|90.0|914.4"},
        {Destination::Qyv, true, false, true, "36.0|1|3|36.0|914.4"},
    };
    options.Sets = 5;
    for (const auto& row : cases) {
        options.UseCopiesField = row.ownCopies;
        options.DigitalCollation = row.collated;
        settings.WuqLogging = row.perSheet;
        Print(row.destination, options.Sets);
        EXPECT_EQ(
            Take("sum(SqFeetBond), NumberOfSets, sum(NumberOfSheets), sum(SquareFeet), WidthMM"),
            row.expected);
    }
}

TEST_F(Accounting, EachSheetHasItsMediumScaleAndFormat)
{
    settings.WuqLogging = true;
    options.FolderOptions = 2;
    options.CalsOutResolution = 200;
    station.Counters().account = 7;
    station.Config().Papers.UserSizes = {{20, 10, false, "Own"}};
    drawings[0].Media = Media::Vellum;
    drawings[0].AccountId = 8;
    drawings[1].PaperWidth = 4010;
    drawings[1].PaperHeight = 8000;
    drawings[2].Scale = 1.5;
    drawings[2].PaperHeight = 2400;
    Print(Destination::RasterFile);
    EXPECT_THAT(Take("s.AccountId, PolyesterPrints, LinearFeetVellum, TotalReduced, TotalEnlarged, "
                     "TotalPunched, s.PlotterType, PaperFormat"),
                testing::MatchesRegex("8.1.4.0.0.0.1.64.4[0-9]\n7.0.0.0.1.0.1.64.100\n"
                                      "7.0.0.0.0.1.1.64.255"));
}

TEST_F(Accounting, ASheetNamesTheCustomersDrawingNotTheConvertedFile)
{
    settings.WuqLogging = true;
    // The second sheet was converted for printing; its file names the customer's.
    const auto header =
        imaging::StoreJuvHeader({.sourceName = "/customers/big/customer.plt", .sourceFormat = 4});
    const std::string converted =
        test::WriteScratch("JUV/deck.V1", std::string(header.begin(), header.end())).string();
    drawings[1].FileName = converted;
    drawings[1].FileFormat = records::FileFormat::VectorCode;
    // The third is a page of a PDF, whose raster does not name the document.
    drawings[2].FileName = "/station/JUV/flange_P1.TIF";
    drawings[2].SourceDocument = "/customers/flange.pdf";
    Print();
    // The sets keep the folder, the sheets the file.
    EXPECT_EQ(Take("s.Path, Filename"), "/jobs/|/jobs/deck.plt\n"
                                        "/customers/big/|/customers/big/customer.plt\n"
                                        "/customers/|/customers/flange.pdf");
}

TEST_F(Accounting, ATransferDoesNotInflateTheNextSet)
{
    AccountingCollection accounting = For(Destination::None);
    accounting.AcctStartSet(1);
    accounting.AcctAddImage(drawings[1], JobKind::Email, 400, 400);
    accounting.AcctSetRecordType(JobKind::Email, 4, 1);
    accounting.AcctStartSet(2);
    accounting.AcctAddImage(drawings[0], JobKind::Print, 400, 400);
    accounting.AcctAddImage(drawings[0], JobKind::Print, 400, 400);
    accounting.AcctApplySetCount(2, 2);
    EXPECT_EQ(Take("Type, NumberOfSets, TotalOriginals, PaperPrints, JobName"),
              "8|1|0|0|Pier\n0|2|1|2|Pier");
}

TEST_F(Accounting, ScansAndSystemPrinterPages)
{
    options.CalsOutResolution = 200;
    AccountingCollection accounting = For(Destination::RasterFile);
    accounting.AcctStartSet(0);
    accounting.AcctAddScannedSheet(drawings[0], {.width = 4800, .height = 3000, .at400Dpi = false});
    accounting.AcctSetRecordType(JobKind::Scan, 1, 1);
    accounting.AcctStartWindowsPrint();
    accounting.AcctAddPrintedSheet(drawings[0], 12, 18, 3);
    accounting.AcctAddPrintedSheet(drawings[1], 12, 18, 3);
    accounting.AcctFillJobFields(accounting.Record());
    EXPECT_EQ(Take("Type, SqFeetBond, NumberOfSheets, NumberOfSets, ScanResolution, s.PlotterType"),
              "2|0.625|1|1|2|16\n6|3.0|2|3|0|0");
}

TEST_F(Accounting, ADatabaseThatWillNotOpenIsTriedAgainAtTheNextSet)
{
    const test::RecordingSink sink;
    settings.OdbcLogging = false;
    ASSERT_TRUE(Print());
    settings.OdbcLogging = true;
    EXPECT_TRUE(Print());
    EXPECT_EQ(sink.Boxes().size(), 1u);

    platform::RemoveFile(file);
    EXPECT_FALSE(Print());
    EXPECT_EQ(Take("count(*)"), "1");
}

TEST_F(Accounting, AMissingLibrarySendsJobsToTheJobLogAndLeavesTheSettingOn)
{
    const test::RecordingSink sink;
    station.Tree().Save();
    shell::Station lacking({.ledgerLibrary = "Absent.DLL"});
    AccountingCollection accounting(lacking, job, "Pier", options, Destination::Xerox);
    EXPECT_FALSE(accounting.AcctStartSet(1));
    EXPECT_TRUE(accounting.AddJob({{&drawings[0]}}));
    EXPECT_THAT(sink.Texts(), ElementsAre(HasSubstr("LedgerDb is missing")));

    SaveGlobalSettings(lacking.Tree(), lacking.Values());
    EXPECT_TRUE(lacking.Tree().GetSettingBool("LOG/ODBCLOGGING"));
}

TEST_F(Accounting, ASetIsStoredThoughAnotherJobWasAccountedMeanwhile)
{
    AccountingCollection longRun = For(Destination::Xerox);
    longRun.AcctStartSet(1);
    longRun.AcctAddImage(drawings[0], JobKind::Print, 4800, 4800);
    Print();
    longRun.AcctApplySetCount(1, 1);
    EXPECT_EQ(Take("SqFeetBond"), "18.0\n1.0");
}

TEST_F(Accounting, TheJobLogNeverTouchesADatabase)
{
    Print();
    const std::string database = test::Slurp(file);
    const test::RecordingSink sink;
    settings.OdbcLogging = false;
    EXPECT_FALSE(Print());
    EXPECT_THAT(sink.Texts(), ElementsAre(HasSubstr("was not logged")));
    EXPECT_EQ(test::Slurp(file), database);
}

TEST_F(Accounting, AnIndependentReaderAgreesWithTheJobLog)
{
    settings.Logging = false;
    EXPECT_FALSE(Print());
    EXPECT_FALSE(platform::FileExists(file));

    settings = {.Logging = true};
    options.UseCopiesField = true;
    job.Contact = "Ada";
    job.Project = " ";
    job.BillingAddressMerged = "1 Quay\r\nHull";
    job.AccountNumber = "A7";
    job.FinishingInstructions = "Roll";
    job.SetFirstSetMedia("Linen");
    job.PrintTime = {2005, 3, 0, 1};
    drawings[0].PaperWidth = 4000;
    drawings[0].PaperHeight = 3000;
    drawings[0].Scale = 0.5;
    drawings[0].Alignment = static_cast<records::Alignment>(4);
    drawings[1].Visible = drawings[2].Visible = false;
    drawings[2].Media = Media::Film;
    Print();
    Print();
    const std::string entry =
        "pier.job|Ada|1 Quay  Hull|A7|Roll|Linen|0|3|2|1|0.096774|1.000000|1.041667|2.000000\n"
        "/jobs/deck.plt|2|4000|3000|0|0.500000|4|0\n";
    EXPECT_EQ(test::Shell(fmt::format(
                  "python3 '{}' '{}'",
                  test::SourcePath("tests/shopfloor/logs/list_job_log.py").string(), file)),
              entry + entry);
}

} // namespace
} // namespace shopfloor::logs
