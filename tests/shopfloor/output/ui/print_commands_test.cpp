#include "netpublish/batch_pub_interface.h"
#include "platform/error.h"
#include "platform/registry.h"
#include "platform/station.h"
#include "plotengine/ui/print_job_window.h"
#include "print_window_test.h"
#include "shopfloor/jobs/ui/job_command_ids.h"
#include "shopfloor/jobs/ui/job_window.h"
#include "shopfloor/output/print_shop.h"
#include "shopfloor/output/ui/banner_page.h"
#include "shopfloor/output/ui/job_printing.h"
#include "shopfloor/output/ui/system_print.h"
#include "shopfloor/settings/printer_options.h"
#include "support/print_server.h"
#include "support/ui/windows.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>

namespace shopfloor::output {

using netpublish::CLSID_kzwBatchPub;

namespace {

using records::Destination;
using test::Child;
using test::Click;
using test::Scratch;
using test::Shell;
using testing::ElementsAre;

class PrintCommands : public PrintWindowTest {
protected:
    PrintCommands()
    {
        SwitchOnAccounting(station);
        records::PrinterOptions& options = station.Values().Printer;
        options.CalsOutMode = records::OutputMode::File;
        options.CalsOutDirectory = Scratch("out");
        options.ReverseCollation = false;
        // The job's output, which queues and the printer list set and Print follows.
        station.Values().Print.DefaultPrinter = static_cast<int>(Destination::RasterFile);
        for (const char* name : {"a.tif", "b.tif", "c.tif"})
            AddScan(job, name);
    }

    void AcceptAndRun(int command)
    {
        test::WhenModal([](QWidget& sheet) { Click(sheet, "ok"); });
        ASSERT_TRUE(window.Commands().Run(command));
    }

    const PrintResult& Result() { return JobPrinting::Of(window).LastResult(); }
};

TEST_F(PrintCommands, APrintToLineChecksItsOutputForPrintAndPrintOnlyThisDrawing)
{
    ASSERT_EQ(feature.Selected(), Destination::RasterFile);
    const auto shownChecked = [&] {
        std::vector<int> lines;
        for (const int id : {cmd::PrintRasterFile, cmd::PrintHpgl, cmd::PrintPostScript}) {
            if (window.Commands().Find(id)->checked())
                lines.push_back(id);
        }
        return lines;
    };
    ASSERT_THAT(shownChecked(), ElementsAre(cmd::PrintRasterFile));

    // A declined print checks its line as well.
    test::WhenModal([](QWidget&) {});
    window.Commands().Run(cmd::PrintHpgl);
    EXPECT_EQ(Result().outcome, RunOutcome::NothingPrinted);
    EXPECT_THAT(shownChecked(), ElementsAre(cmd::PrintHpgl));

    WriteLabel("cover.lbl");
    station.Values().Print.Banner.BannerFile = Scratch("cover.lbl");
    test::WhenModal([](QWidget& sheet) {
        auto& pages = Child<QTabWidget>(sheet, "pages");
        pages.setCurrentIndex(pages.count() - 1);
        Click(sheet, "bannerEnabled");
        test::Snapshot(sheet, "banner_page");
        Click(sheet, "ok");
    });
    window.Commands().Run(cmd::PrintPostScript);
    EXPECT_EQ(Shell("ls out; rm -r out"), "a.PS\nb.PS\nc.PS\ncover.PS\n");
    EXPECT_EQ(station.Tree().GetSettingInt("PRINT/SETTINGS/BANNER/BANNERMODE"), 3);
    EXPECT_THAT(shownChecked(), ElementsAre(cmd::PrintPostScript));
    EXPECT_EQ(station.Tree().GetSettingInt("PRINT/DEFAULTS/DEFAULTPRINTER"),
              static_cast<int>(Destination::PostScript));

    station.Values().Print.Banner.Enabled = false;
    job.Drawings()[2]->Visible = false;
    job.SetCurrent(*job.Drawings()[1]);
    AcceptAndRun(cmd::PrintCurrentOnly);
    EXPECT_EQ(Shell("ls out; rm -r out"), "b.PS\n");
    AcceptAndRun(cmd::Print);
    EXPECT_EQ(Shell("ls out"), "a.PS\nb.PS\n");
}

/// Apply on an output's sheet confirms what the sheet shows, also when the sheet is cancelled after
/// it: the settings file holds it for a station killed meanwhile.
TEST_F(PrintCommands, WhatAnOutputsSheetAppliedHoldsAfterItsCancel)
{
    test::WhenModal([](QWidget& sheet) {
        Child<QSpinBox>(sheet, "sets").setValue(3);
        Click(sheet, "apply");
        static_cast<QDialog&>(sheet).reject();
    });
    ASSERT_TRUE(frame.GetWorkspace().Commands().Run(cmd::PrinterSettings));
    Settings stored = Settings::Open();
    WorkingValues values;
    LoadGlobalPrinterOptions(stored, values);
    EXPECT_EQ(values.Printer.Sets, 3);
}

TEST_F(PrintCommands, APrintToLineThatArrivesWhileAJobPrintsChangesNothing)
{
    ASSERT_EQ(feature.Selected(), Destination::RasterFile);
    bool arrived = false;
    feature.Service().MakeDisplay = [&]() -> std::unique_ptr<PrintDisplay> {
        window.Commands().Find(cmd::PrintPostScript)->run();
        arrived = true;
        return nullptr;
    };
    AcceptAndRun(cmd::Print);
    EXPECT_TRUE(arrived);
    EXPECT_EQ(Shell("ls out"), "a.CAL\nb.CAL\nc.CAL\n");
    EXPECT_EQ(feature.Selected(), Destination::RasterFile);
    EXPECT_EQ(station.Values().Print.DefaultPrinter, static_cast<int>(Destination::RasterFile));
}

TEST(OutputProperties, AnOutputWhosePlugInNoLongerLoadsSaysSoInsteadOfDeclining)
{
    // Its file was there at start, and it is damaged or gone when its dialog is wanted.
    shell::Station station({.outputPlugins = {
                                .present = [](const std::string&) { return true; },
                                .load = [](const std::string&) { return std::nullopt; },
                            }});
    shell::MainFrame frame{station};
    PrintFeature& feature = PrintFeature::Of(frame.GetWorkspace());
    records::PrinterOptions options;
    std::uint32_t foldDefaults = 0;
    ASSERT_TRUE(station.GetOutputs().IsInstalled(Destination::Hpgl2));
    EXPECT_THROW(feature.ShowOutputProperties(nullptr, Destination::Hpgl2, options, foldDefaults),
                 platform::Error);
    // An output that the station does not have has no dialog to show.
    EXPECT_FALSE(
        feature.ShowOutputProperties(nullptr, Destination::LanStation, options, foldDefaults));
}

TEST_F(PrintCommands, PublishMakesTheMarkedDrawingsLayeredDocumentsWithoutAsking)
{
    platform::RegistryKey(platform::RegistryRoot::ClassesRoot,
                          "CLSID\\" + CLSID_kzwBatchPub.ToBracedString() + "\\InprocServer32")
        .WriteString("", test::BinaryPath("libRecordingBatchPub.so").string());
    setenv("BATCH_ANSWER", "1", 1);
    ASSERT_TRUE(window.Commands().Run(cmd::Publish));
    EXPECT_EQ(Result().outcome, RunOutcome::Printed) << Result().problem;
    EXPECT_EQ(Result().sheets, 3);
    EXPECT_TRUE(job.IsContainerJob);
}

TEST_F(PrintCommands, ThePauseButtonStopsTheRunAndTheNextPrintResumesIt)
{
    const test::RecordingSink boxes{platform::Answer::Ok, platform::Answer::Yes};
    station.Values().Print.PrinterDelay = 1;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* progress = frame.findChild<plotengine::CPrintJob*>();
        if (progress && platform::FileExists(Scratch("out/a.CAL"))) {
            EXPECT_FALSE(window.Commands().Run(cmd::PrintHpgl));
            test::Snapshot(*progress, "print_progress");
            progress->RequestPause();
        }
    });
    watch.start(0);
    AcceptAndRun(cmd::PrintRasterFile);
    watch.stop();
    EXPECT_EQ(Result().outcome, RunOutcome::Stopped);

    station.Values().Print.PrinterDelay = 0;
    AcceptAndRun(cmd::Print);
    EXPECT_EQ(Result().sheets, 2);
    EXPECT_THAT(boxes.Numbers(), ElementsAre(60030, 60029));
}

TEST_F(PrintCommands, GoingOnFromAStopShowsTheSheetSoThatWhatStoppedTheRunCanBeMended)
{
    // Raster files to a printer, and none is chosen.
    station.Values().Printer.CalsOutMode = records::OutputMode::Printer;
    station.Values().Printer.PrinterPort.clear();
    const test::RecordingSink boxes{platform::Answer::Ok, platform::Answer::Ok,
                                    platform::Answer::Yes, platform::Answer::Yes};
    AcceptAndRun(cmd::PrintRasterFile);
    ASSERT_EQ(Result().outcome, RunOutcome::Stopped);
    EXPECT_THAT(Result().problem, testing::HasSubstr("No printer is chosen"));

    // Going on, the sheet comes; closed, it prints nothing, and the job can still go on.
    test::WhenModal([](QWidget&) {});
    window.Commands().Run(cmd::PrintRasterFile);
    EXPECT_EQ(Result().outcome, RunOutcome::NothingPrinted);

    test::WhenModal([](QWidget& sheet) {
        Click(sheet, "mode2");
        test::Snapshot(sheet, "resume_sheet");
        Click(sheet, "ok");
    });
    window.Commands().Run(cmd::PrintRasterFile);
    EXPECT_EQ(Result().outcome, RunOutcome::Printed) << Result().problem;
    EXPECT_EQ(Shell("ls out"), "a.CAL\nb.CAL\nc.CAL\n");
    EXPECT_THAT(boxes.Numbers(), ElementsAre(0, 60030, 60029, 60029));
}

TEST_F(PrintCommands, GoingOnWithTheLastSheetFirstPrintsOnlyTheSheetsThatDidNotComeOut)
{
    AddScan(job, "d.tif");
    platform::MoveFile(Scratch("c.tif"), Scratch("away.tif"), platform::IfExists::Fail);
    const test::RecordingSink boxes{platform::Answer::Ok, platform::Answer::Ok,
                                    platform::Answer::Yes, platform::Answer::Yes};
    AcceptAndRun(cmd::PrintRasterFile);
    ASSERT_EQ(Result().outcome, RunOutcome::Stopped);
    EXPECT_EQ(Shell("ls out"), "a.CAL\nb.CAL\n");

    // Going on with no drawing marked prints nothing, and keeps the place.
    for (const auto& drawing : job.Drawings())
        drawing->Visible = false;
    AcceptAndRun(cmd::PrintRasterFile);
    EXPECT_EQ(Result().outcome, RunOutcome::NothingPrinted);
    for (const auto& drawing : job.Drawings())
        drawing->Visible = true;

    platform::MoveFile(Scratch("away.tif"), Scratch("c.tif"), platform::IfExists::Fail);
    platform::RemoveFile(platform::WindowsFolder() + "/YZO.LOG");
    test::WhenModal([](QWidget& sheet) {
        auto& pages = Child<QTabWidget>(sheet, "pages");
        pages.setCurrentIndex(2); // Collation
        Click(sheet, "order1");
        test::Snapshot(sheet, "resume_order");
        Click(sheet, "ok");
    });
    window.Commands().Run(cmd::PrintRasterFile);
    EXPECT_EQ(Result().outcome, RunOutcome::Printed) << Result().problem;
    EXPECT_EQ(Result().sheets, 2);
    EXPECT_EQ(Shell("ls out"), "a.CAL\nb.CAL\nc.CAL\nd.CAL\n");
    EXPECT_THAT(Result().files,
                ElementsAre(testing::EndsWith("d.CAL"), testing::EndsWith("c.CAL")));
    EXPECT_THAT(test::Slurp(platform::WindowsFolder() + "/YZO.LOG"),
                testing::StartsWith("***Printing Sets:1  Items:2 "));
    EXPECT_THAT(boxes.Numbers(), ElementsAre(0, 60030, 60029, 60029));
}

TEST_F(PrintCommands, TheSystemPrinterGetsAndAccountsOnlyThePagesAskedFor)
{
    AddScan(job, "d.tif");
    job.Drawings()[1]->Visible = false;
    const test::PrintServer server;
    const auto print = [&](const char* queue) {
        QPrinter printer;
        printer.setPrinterName(queue);
        RunContext run(station, job, {.pages = {.first = 1, .last = 3, .copies = 2}});
        return PrintToSystemPrinter(run, printer);
    };
    EXPECT_THROW(print("shut"), platform::Error);
    EXPECT_EQ(Accounted(), "");

    EXPECT_TRUE(print("open").Succeeded());
    EXPECT_EQ(
        Shell("gs -q -dBATCH -dNOPAUSE -sDEVICE=bbox spool/d* 2>&1 | grep -c 'HiRes.*: [1-9]'"),
        "2\n");
    EXPECT_EQ(Accounted(), "2|2");
}

TEST_F(PrintCommands, ThePreviewShowsTheMarkedDrawingsAndAccountsNothing)
{
    job.Drawings()[0]->Visible = false;
    job.AddFile(test::SourcePath("data/samples/floor_plan.plt"), jobs::Place::First());
    int pages = 0;
    test::WhenModal([&](QWidget& preview) {
        pages = Child<QPrintPreviewWidget>(preview, "pages").pageCount();
        test::Snapshot(preview, "print_preview");
    });
    window.Commands().Run(cmd::PrintPreview);
    EXPECT_EQ(pages, 3);
    EXPECT_EQ(Accounted(), "");
}

TEST_F(PrintCommands, TheCheckFindsADrawingThatLeavesItsPaper)
{
    job.AddFile(test::SourcePath("data/samples/floor_plan.plt"))->Scale = 0;
    job.Drawings()[1]->Scale = 2;
    const test::RecordingSink boxes;
    window.Commands().Run(cmd::CheckDrawings);
    ASSERT_THAT(boxes.Numbers(), ElementsAre(60052, 60057)) << boxes.Texts()[1];
    EXPECT_THAT(boxes.Texts()[0], testing::HasSubstr("b.tif"));
}

TEST_F(PrintCommands, TheBannerPageKeepsAnOddSizeOnlyWhileItIsChosen)
{
    station.Values().Drawing.Units = records::Units::Inches;
    records::BannerSettings banner;
    banner.Enabled = banner.AttachEnabled = true;
    banner.SizeMode = 1;
    banner.Width = banner.Height = 1234;
    CBannerConfig page(banner, station, [] { return Destination::RasterFile; });
    auto& edge = Child<QAbstractSpinBox>(page, "bannerEdge");
    test::Type(edge, "1000");
    edge.interpretText();
    page.Store();
    EXPECT_EQ(std::tuple(banner.Width, banner.TrailingEdge, banner.PrintMode, banner.AttachEnabled),
              std::tuple(1234, 399960, 1, true));
    // The arrows step up to 32,000, and that too counts as 999.9.
    edge.stepBy(40'000);
    EXPECT_EQ(edge.text().toStdString(), "32000.00 in");
    page.Store();
    EXPECT_EQ(banner.TrailingEdge, 399960);

    auto& sizes = Child<QComboBox>(page, "bannerSize");
    const int withOddSize = sizes.count();
    sizes.setCurrentIndex(0);
    emit sizes.activated(0);
    page.Store();
    EXPECT_EQ(sizes.count(), withOddSize - 1);
    EXPECT_EQ(banner.Width, station.Config().Papers.GetPaperSize(0).Width);
}

} // namespace
} // namespace shopfloor::output
