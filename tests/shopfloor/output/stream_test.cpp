// Runs to files and ports, and what is in the books after them.
#include "platform/file.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/station.h"
#include "platform/text.h"
#include "shopfloor/input/processing_keys.h"
#include "shopfloor/output/print_shop.h"
#include "support/full_disk.h"

#include <regex>

namespace shopfloor::output {
namespace {

using records::Destination;
using records::OutputMode;
using test::Scratch;
using test::Shell;
using testing::HasSubstr;

using StreamTest = PrintShop;

std::string Plot(const std::string& name, int pages = 1)
{
    std::string plot = "IN;";
    for (int page = 0; page < pages; ++page) {
        plot += "SP1;";
        for (int line = 1; line < 12; ++line)
            plot += fmt::format("PU0,0;PD4000,{};", line * 200 + page);
        plot += "PU;PG;";
    }
    return test::WriteScratch(name, plot);
}

std::string Port()
{
    platform::CreateFolders(platform::StationFolder() + "/ports");
    const std::string path = platform::StationFolder() + "/ports/LPT1";
    platform::ReplaceFile(path, "");
    return path;
}

TEST_F(StreamTest, EachDrawingBecomesOneFileThatTheOutputJobLists)
{
    SwitchOnAccounting(station);
    AddScans({3});
    AddScan(job, "a.tif").PaperWidth = 2400;
    // Each drawing is written once, whatever the sets, and the print log heads what is written.
    options.Sets = 5;
    options.WriteJobFile = true;
    // Line breaks in the order's fields do not split the print log's entry.
    job.Header.Company = "North\nYard";
    job.Header.Contact = "A.\r\nBaker";
    job.Header.Project = "Bay\r4";
    job.Header.PONumber = "77\n12";
    const PrintResult result = Print();
    ASSERT_TRUE(result.Succeeded()) << result.problem;
    EXPECT_EQ(Shell("ls out"), "OUTPUT.JOB\na.TIF\na_1.TIF\n");
    EXPECT_EQ(test::DifferingPixels(Scratch("a.tif"), result.files[0]), 0);
    EXPECT_EQ(jobs::ReadJobFile(Scratch("out/OUTPUT.JOB")).Drawings.at(1).Drawing.FileName,
              "a_1.TIF");
    EXPECT_EQ(Accounted(), "1|2");
    EXPECT_THAT(test::Slurp(platform::WindowsFolder() + "/YZO.LOG"),
                testing::AllOf(testing::StartsWith("***Printing Sets:1  Items:2   Company:North "
                                                   "Yard\r\n   Contact:A.  Baker  Project:Bay 4  "
                                                   "PONumber:77 12\r\nPrinted at"),
                               HasSubstr("Width: 6.00in")));
}

TEST_F(StreamTest, AJobPrintedAgainReplacesOnlyTheFilesThatItWroteItself)
{
    // Two customers' jobs of a drawing of the same name, into one folder as CALS files.
    options.FileFormat = 0;
    options.WriteJobFile = true;
    platform::CreateFolders(Scratch("north"));
    platform::CreateFolders(Scratch("south"));
    AddScan(job, "north/elevation_scan.tif");
    jobs::Job south(context);
    AddScan(south, "south/elevation_scan.tif").PaperWidth = 2400;
    const auto print = [&](jobs::Job& printed) {
        const PrintResult result = printing.Print(printed, request);
        EXPECT_TRUE(result.Succeeded()) << result.problem;
        return result.files;
    };
    const auto widths = [] {
        return Shell("identify -quiet -format '%f %w\n' out/elevation_scan.CAL "
                     "out/elevation_scan_1.CAL");
    };
    const auto listed = [](const std::string& jobFile) {
        return jobs::ReadJobFile(Scratch("out/" + jobFile)).Drawings.at(0).Drawing.FileName;
    };

    EXPECT_THAT(print(job), testing::ElementsAre(Scratch("out/elevation_scan.CAL").string()));
    EXPECT_THAT(print(south), testing::ElementsAre(Scratch("out/elevation_scan_1.CAL").string()));
    EXPECT_THAT(test::Slurp(platform::LogPath()),
                HasSubstr(Scratch("out/elevation_scan.CAL").string() +
                          " is kept, as this job did not write it"));
    // Each again, the first one last: neither takes a third name, nor the other's.
    EXPECT_THAT(print(south), testing::ElementsAre(Scratch("out/elevation_scan_1.CAL").string()));
    EXPECT_THAT(print(job), testing::ElementsAre(Scratch("out/elevation_scan.CAL").string()));
    EXPECT_EQ(Shell("ls out"),
              "OUTPUT.JOB\nOUTPUT_1.JOB\nelevation_scan.CAL\nelevation_scan_1.CAL\n");
    EXPECT_EQ(widths(), "elevation_scan.CAL 1216\nelevation_scan_1.CAL 2400\n");
    EXPECT_EQ(listed("OUTPUT.JOB"), "elevation_scan.CAL");
    EXPECT_EQ(listed("OUTPUT_1.JOB"), "elevation_scan_1.CAL");

    // A job that was opened afresh has written nothing yet.
    jobs::Job reopened(context);
    AddScan(reopened, "north/elevation_scan.tif");
    EXPECT_THAT(print(reopened),
                testing::ElementsAre(Scratch("out/elevation_scan_2.CAL").string()));
    EXPECT_EQ(widths(), "elevation_scan.CAL 1216\nelevation_scan_1.CAL 2400\n");
}

TEST_F(StreamTest, EachSheetToRasterFilesIsBookedAsItCameOut)
{
    SwitchOnAccounting(station);
    station.Values().Log.WuqLogging = true;
    // Two copies asked of the first, but a file is written once; the second on vellum.
    AddScans({2, 1});
    job.Drawings()[1]->Media = records::Media::Vellum;
    job.Drawings()[1]->PaperWidth = 2400;
    const PrintResult result = Print();
    ASSERT_TRUE(result.Succeeded()) << result.problem;
    EXPECT_EQ(Shell("identify -quiet -format '%f %w %h %x\n' out/*"),
              "a.TIF 1216 800 400\nb.TIF 2400 800 400\n");

    const std::string file = ledgerdb::CurrentPeriodFile();
    EXPECT_EQ(test::Sql(file, "select JobId, PaperFormat, Media, Copies, round(Meters, 6), "
                              "substr(Filename, -5), PlotterType, Color, round(SquareFeet, 4), "
                              "WidthMM, LengthMM from ExtendedAccounting"),
              "0|255|1|1|0.003923|a.tif|64|0|0.0422|77.216|50.8\n"
              "1|255|2|1|0.007742|b.tif|64|0|0.0833|152.4|50.8");
    EXPECT_EQ(test::Sql(file, "select NumberOfSheets, NumberOfSets, round(LinearFeetBond, 4), "
                              "round(LinearFeetVellum, 4), round(SqFeetBond, 4), "
                              "round(SqFeetVellum, 4), LinearMetersBond, LinearMetersVellum, "
                              "round(SqMetersBond, 6), round(SqMetersVellum, 6), LinearFeetMylar "
                              "+ SqFeetMylar + LinearFeetTranslucent + SqFeetTranslucent, "
                              "PlotterType from SetAccounting"),
              "1|1|0.1667|0.0|0.0422|0.0|0.0508|0.0|0.003923|0.0|0.0|64\n"
              "1|1|0.0|0.1667|0.0|0.0833|0.0|0.0508|0.0|0.007742|0.0|64");
    EXPECT_EQ(test::Sql(file, "select TotalOriginals, TotalFolded, TotalPunched, TotalStamped, "
                              "TotalEdited, TotalEnlarged, TotalReduced, PaperPrints, "
                              "PolyesterPrints, TranslucentPrints, JobName, PlotNumberOfFiles "
                              "from AccountingInformation"),
              "1|0|0|0|0|0|0|1|0|0|Untitled|1\n1|0|0|0|0|0|0|0|1|0|Untitled|1");

    // A "Printed at" line for each sheet, with what came out.
    const std::string log = std::regex_replace(test::Slurp(platform::WindowsFolder() + "/YZO.LOG"),
                                               std::regex("Printed at -->[^\r]*"), "Printed at");
    EXPECT_THAT(log, testing::EndsWith("Printed at\r\n   Media: Bond   Copies: 1  Width: 3.04in  "
                                       "Length: 2.00in  Area: 0.04 sq ft\r\n"
                                       "Printed at\r\n   Media: Vellum Copies: 1  Width: 6.00in  "
                                       "Length: 2.00in  Area: 0.08 sq ft\r\n"));
}

TEST_F(StreamTest, APlotOverlaidOnAScanIsPrintedOnTheScan)
{
    // The scan, 3.04 by 2 inches, in the middle of paper of 6 by 4; a plot of an inch by half an
    // inch, from its origin.
    records::Image& scan = AddScan(job, "a.tif");
    scan.PaperWidth = 2400;
    scan.PaperHeight = 1600;
    scan.Alignment = records::Alignment::Centre;
    ASSERT_TRUE(Print().Succeeded());
    platform::MoveFile(Scratch("out/a.TIF"), Scratch("alone.tif"), platform::IfExists::Fail);

    const std::string plot =
        test::WriteScratch("box.plt", "IN;SP1;PU0,0;PD1016,0,1016,508,0,508,0,0;PU;");
    ASSERT_NE(job.AddFile(plot, jobs::Place::MemberOf(scan)), nullptr);
    ASSERT_TRUE(Print().Succeeded());
    EXPECT_EQ(Shell("convert out/a.TIF alone.tif -compose difference -composite "
                    "-format '%@' info:"),
              "406x206+590+998"); // the pen's width about the box from 592, 1000 to 992, 1200
}

TEST_F(StreamTest, ADrawingThatItsPaperCutsIsToldOfOnceAfterTheRun)
{
    AddScans({1});
    AddScan(job, "b.tif").PaperWidth = 800;
    options.Sets = 2;
    // In the operator's numbers, and with the file's name as it stands.
    platform::SetDecimalSeparatorSource([] { return std::string(","); });
    const bool printed = Print().Succeeded();
    platform::SetDecimalSeparatorSource(nullptr);
    ASSERT_TRUE(printed);
    EXPECT_EQ(Shell("identify -quiet -format '%w ' out/b.TIF"), "800 ");
    ASSERT_THAT(boxes.Texts(), testing::SizeIs(1));
    EXPECT_THAT(boxes.Texts().front(),
                testing::StartsWith(Scratch("b.tif").string() +
                                    " reaches beyond its paper: it lies from 0,00, 0,00 to 3,04"));
    EXPECT_THAT(boxes.Texts().front(), testing::Not(HasSubstr("a.tif")));
}

TEST_F(StreamTest, ThePageFollowsTheResolutionAndIsTurnedWhenTooWide)
{
    AddScans({1});
    options.CalsOutResolution = 200;
    station.Values().Job.AllowAutoRotate = true;
    station.Values().Print.MaxPrinterWidth = 1000;
    ASSERT_TRUE(Print().Succeeded());
    EXPECT_EQ(Shell("identify -quiet -format '%w %h %x' out/a.TIF"), "400 608 200");
    EXPECT_EQ(job.Drawings()[0]->PaperWidth, 1216);
}

TEST_F(StreamTest, AllPagesOfAPlotPrintAlsoInReverse)
{
    job.AddFile(Plot("set.plt", 3));
    options.CalsOutResolution = 50;
    options.ReverseCollation = true;
    EXPECT_EQ(Print().files.size(), 3u);
}

class LaterPages : public PrintShop, public testing::WithParamInterface<bool> {};

TEST_P(LaterPages, LieOnTheirPaperAsTheFirstDoes)
{
    station.Values().Job.AutoPaperSize = GetParam();
    const std::string page = fmt::format("IN;SP1;PU100,-3000;PD2000,-100,900,-2000;{:100}PG;", "");
    records::Image* drawing = job.AddFile(test::WriteScratch("plan.plt", page + page));
    drawing->PaperWidth = drawing->PaperHeight = 2000;
    const PrintResult result = Print();
    ASSERT_EQ(result.files.size(), 2U) << result.problem;
    EXPECT_EQ(test::DifferingPixels(result.files[0], result.files[1]), 0);
}

INSTANTIATE_TEST_SUITE_P(AutoPaperSize, LaterPages, testing::Bool());

TEST_F(StreamTest, WhatDidNotComeOutIsAFailureAndIsNotAccounted)
{
    SwitchOnAccounting(station);
    AddScans({1});
    const PrintRequest sound = request;
    const std::function<void()> faults[] = {
        [&] { options.CalsOutDirectory = "/proc/nowhere"; },
        [&] { options.CalsOutDirectory = ""; },
        [&] { options.CalsOutMode = OutputMode::Printer; },
        [&] { request.destination = Destination::Qyv; },
        [&] { request.destination = Destination::NetworkPlotter; },
        [&] { request.destination = Destination::Controller; },
        [&] {
            request.destination = Destination::Wuq;
            options.CalsOutMode = OutputMode::Port;
        },
        [&] {
            // The pages are written, and the document fails only when it is ended.
            platform::RemoveFile(Port());
            Shell("ln -s /dev/full \"$SHOPFLOOR_HOME/ports/LPT1\"");
            request.destination = Destination::PostScript;
            options.CalsOutMode = OutputMode::Port;
        }};
    for (const auto& fault : faults) {
        request = sound;
        fault();
        const PrintResult result = Print();
        EXPECT_FALSE(result.Succeeded());
        EXPECT_EQ(result.sheets, 0) << result.problem;
        ASSERT_NE(result.problem, "");
        // The program's log has it; the print log, where only what came out is entered, not.
        const std::string told = result.problem.substr(result.problem.rfind('\n') + 1);
        EXPECT_THAT(test::Slurp(platform::LogPath()), HasSubstr("was not printed: " + told));
        EXPECT_FALSE(platform::FileExists(platform::WindowsFolder() + "/YZO.LOG"))
            << result.problem;
    }
    request = sound;
    options.FileFormat = 4;
    {
        const test::FullDisk full(100'000);
        EXPECT_THAT(Print().problem, HasSubstr("a.tif was not printed"));
    }
    EXPECT_EQ(Shell("ls -A out"), "");
    EXPECT_EQ(Accounted(), "");
}

TEST_F(StreamTest, ASheetTooLargeForARasterFailsBeforeItIsDrawn)
{
    // A stray far point makes a paper of millions of pixels each way, which would take hours.
    station.Values().Job.AutoPaperSize = true;
    job.AddFile(test::WriteScratch(
        "far.plt", fmt::format("IN;SP1;PU0,0;PD1000,1000;PD80000000,90000000;PU;{:100}PG;", "")));
    const PrintRequest raster = request;
    for (const bool hpgl : {false, true}) {
        request = raster;
        if (hpgl) {
            request.destination = Destination::Hpgl2;
            options.SendAsRtl = true;
        }
        const PrintResult result = Print();
        EXPECT_FALSE(result.Succeeded());
        EXPECT_EQ(result.sheets, 0);
        EXPECT_THAT(result.problem, HasSubstr("larger than a raster output can take")) << hpgl;
        EXPECT_EQ(Shell("ls -A out"), "");
    }
}

TEST_F(StreamTest, AFailedConversionStopsEveryRunAtThatDrawing)
{
    SwitchOnAccounting(station, false);
    AddScans({1});
    // Its name breaks the line, which the print log's entry does not.
    job.AddFile(Plot("gone\nplan.plt"));
    AddScans({1});
    job.Drawings().back()->Media = records::Media::Film;
    platform::RemoveFile(Scratch("gone\nplan.plt"));
    const PrintResult result = Print();
    EXPECT_EQ(result.outcome, RunOutcome::Stopped);
    // Told as a send tells it.
    EXPECT_THAT(result.problem, HasSubstr(Scratch("gone\nplan.plt").string() + " is missing."));
    EXPECT_EQ(Shell("ls out"), "a.TIF\n");
    // The print log's entry says that the run failed after the sheet that came out.
    const std::string printLog = test::Slurp(platform::WindowsFolder() + "/YZO.LOG");
    EXPECT_TRUE(std::regex_search(
        printLog, std::regex("^\\*\\*\\*Printing Sets:1 [\\s\\S]*\nPrinted at [\\s\\S]*"
                             "\n\\*\\*\\*Failed: [^\r\n]*gone plan.plt was "
                             "not printed: [^\r\n]*gone plan.plt is missing.\r\n$")))
        << printLog;
    EXPECT_FALSE(GoOn(result).Succeeded());

    const std::string log = Shell(fmt::format(
        "python3 {} {}", test::SourcePath("tests/shopfloor/logs/list_job_log.py").string(),
        ledgerdb::CurrentPeriodFile()));
    EXPECT_EQ(platform::Lines(log).size(), 2u) << log;
    EXPECT_THAT(log, HasSubstr("a.tif"));
    EXPECT_THAT(log, HasSubstr("|0|3|1|1|")) << "the medium is that of the job's last drawing";
}

TEST_F(StreamTest, BrokenPostScriptStopsTheRunBeforeAnythingIsPrinted)
{
    AddScans({1});
    job.AddFile(test::WriteScratch("bad.ps", "%!PS\n" + std::string(200, ' ') + "nonsense\n"));
    EXPECT_EQ(Print().outcome, RunOutcome::ConversionFailed);
    EXPECT_FALSE(platform::FolderExists(Scratch("out")));
    // Named as its window is titled.
    EXPECT_THAT(test::Slurp(platform::LogPath()), HasSubstr("Untitled was not printed: "));
    EXPECT_FALSE(platform::FileExists(platform::WindowsFolder() + "/YZO.LOG"));
}

TEST_F(StreamTest, AFailureThatNobodySeesIsLoggedOnceAsAnErrorWithItsCause)
{
    station.SetUnattendedMode(true);
    AddScans({1});
    options.CalsOutDirectory = "/proc/nowhere";
    const PrintResult result = Print();
    ASSERT_FALSE(result.Succeeded());
    const std::string log = test::Slurp(platform::LogPath());
    std::size_t lines = 0;
    for (const std::string& line : platform::Lines(log))
        lines += line.find("was not printed") != std::string::npos ? 1 : 0;
    EXPECT_EQ(lines, 1u) << log;
    EXPECT_THAT(log, testing::ContainsRegex(" error: [^\n]*was not printed: [^\n]*nowhere"));
}

TEST_F(StreamTest, APostScriptSetIsOneDocumentWithItsBanner)
{
    AddScans({1, 1});
    UseBanner(4);
    const std::string port = Port();
    request.destination = Destination::PostScript;
    options.CalsOutMode = OutputMode::Port;
    ASSERT_TRUE(Print().Succeeded());
    EXPECT_EQ(Shell("gs -q -dBATCH -dNOPAUSE -sDEVICE=bbox " + port + " 2>&1 | grep -c HiRes"),
              "3\n");
}

TEST_F(StreamTest, TheWideFormatPrinterGetsItsSetsInTheHeader)
{
    AddScans({1, 1});
    const std::string port = Port();
    request.destination = Destination::Wuq;
    options.Sets = 3;
    ASSERT_TRUE(Print().Succeeded());
    EXPECT_EQ(Shell("grep -aoE 'CO=[0-9]+|JB=2|srcdocid' " + port),
              "CO=3\nsrcdocid\nJB=2\nsrcdocid\n");

    // Only the very last copy closes the set.
    platform::ReplaceFile(port, "");
    options.UseCopiesField = true;
    job.Drawings()[1]->Copies = 2;
    ASSERT_TRUE(Print().Succeeded());
    EXPECT_EQ(Shell("grep -aoE 'JB=2|srcdocid' " + port), "srcdocid\nsrcdocid\nJB=2\nsrcdocid\n");
}

TEST_F(StreamTest, PassThroughCopiesTheBytesAndNeverTouchesTheSource)
{
    const std::string plot = test::Slurp(Plot("plan.plt"));
    records::Image& drawing = *job.AddFile(Scratch("plan.plt"));
    station.Tree().SetSettingBool(ProcessingKey(drawing.FileFormat, "PASS_THROUGH"), true);
    drawing.PassThrough = 1;
    request.destination = Destination::Hpgl2;
    ASSERT_TRUE(Print().Succeeded());
    EXPECT_EQ(test::Slurp(Scratch("out/plan.plt")), plot);
    // Printed again, the job replaces its own copy.
    EXPECT_THAT(Print().files, testing::ElementsAre(Scratch("out/plan.plt").string()));

    const platform::File inUse(Scratch("out/plan.plt"), platform::OpenMode::Update,
                               platform::Share::None);
    EXPECT_THAT(Print().files, testing::ElementsAre(Scratch("out/plan.1").string()));

    options.CalsOutDirectory = Scratch();
    EXPECT_TRUE(Print().Succeeded());
    EXPECT_EQ(test::Slurp(Scratch("plan.plt")), plot);

    options.CalsOutMode = OutputMode::Printer;
    EXPECT_FALSE(Print().Succeeded());
}

TEST_F(StreamTest, NoStartDeletesPrintedFiles)
{
    AddScans({1});
    for (const std::string& folder :
         {station.Values().Printer.CalsOutDirectory, station.Values().Folders.Converted}) {
        options.CalsOutDirectory = folder;
        const PrintResult printed = Print();
        ASSERT_EQ(printed.files.size(), 1U);
        (void)Configuration::Start();
        EXPECT_TRUE(platform::FileExists(printed.files.front())) << folder;
    }
}

} // namespace
} // namespace shopfloor::output
