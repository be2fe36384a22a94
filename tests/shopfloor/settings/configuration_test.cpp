#include "platform/error.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/registry.h"
#include "platform/station.h"
#include "shopfloor/settings/configuration.h"
#include "shopfloor/settings/contact_defaults.h"
#include "shopfloor/settings/drawing_defaults.h"
#include "shopfloor/settings/global_settings.h"
#include "shopfloor/settings/migration.h"
#include "shopfloor/settings/queue_list.h"
#include "support/folders.h"
#include "support/recording_sink.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace shopfloor {
namespace {

using platform::FileExists;
using testing::ElementsAre;
using testing::IsEmpty;

std::string InWindowsFolder(std::string_view name)
{
    return platform::JoinPath(platform::WindowsFolder(), name);
}

std::string PutFileIn(const std::string& folder)
{
    const std::string path = platform::JoinPath(folder, "drawing.juv");
    platform::CreateFolders(folder);
    platform::ReplaceFile(path, "data");
    return path;
}

TEST(Configuration, AFirstStartWorksWithoutAQuestion)
{
    const test::RecordingSink sink;
    const auto station = Configuration::Start();
    const WorkingValues& values = station.Values;
    EXPECT_THAT(sink.Texts(), IsEmpty());

    const Folders& folders = values.Folders;
    for (const std::string& folder :
         {folders.Converted, folders.Jobs, folders.Pens, folders.Labels, folders.Drawings,
          folders.Scans, folders.ScanJobs, folders.WorkOrders, values.Printer.CalsOutDirectory,
          station.Tree.GetSettingString("FILE_PROCESSING/PDF/PREPROCESSORDUMP")})
        EXPECT_TRUE(platform::FolderExists(folder)) << folder;
    EXPECT_TRUE(FileExists(values.Drawing.PenSet));
    EXPECT_TRUE(FileExists(
        station.Tree.GetSettingString("FILE_PROCESSING/POSTSCRIPT/SOFTWARE_GHOSTSCRIPT")));
    EXPECT_EQ(station.Tree.GetSettingInt("FILE_PROCESSING/POSTSCRIPT/SOFTWARE_TYPE"), 1);
    EXPECT_FALSE(values.IsMetric());
    EXPECT_EQ(values.Printer.Sets, 1);
    EXPECT_EQ(values.Cad.Plot.Accuracy, 3.0);
    EXPECT_TRUE(values.Cad.Plot.UseSavedExtents);
    EXPECT_EQ(values.Input.AsciiConversionParameters.Size, 360);
    EXPECT_EQ(Bits(values.PenMapping), 0x7F);
}

TEST(Configuration, ADamagedFileIsRefusedAndKept)
{
    const test::RecordingSink sink;
    platform::ReplaceFile(InWindowsFolder("job.xml"), "not settings");
    EXPECT_THROW((void)Configuration::Start(), platform::Error);
    EXPECT_EQ(platform::ReadTextFile(InWindowsFolder("job.xml")), "not settings");
}

/// Turns every flag over, so that a misspelt key, which reads as false and cannot be written,
/// shows.
void Invert(std::initializer_list<bool*> flags)
{
    for (bool* flag : flags)
        *flag = !*flag;
}

TEST(Configuration, SavedValuesSurviveARestart)
{
    WorkingValues saved;
    {
        auto station = Configuration::Start();
        WorkingValues& v = station.Values;
        Invert({&v.General.UnattendedMode, &v.General.PreprocessMode,
                &v.General.SystemLocked,   &v.Job.AutoPaperSize,
                &v.Job.AllowAutoRotate,    &v.Job.PreventBlankJobInfo,
                &v.Job.InvertImage,        &v.Job.AddFilesOldWay,
                &v.Job.IgnoreJdx,          &v.Log.Logging,
                &v.Log.OdbcLogging,        &v.Log.WuqLogging,
                &v.Log.SheetAndSetLogging, &v.Log.OdbcWeekly,
                &v.Viewer.NegativePaper,   &v.Viewer.GrayscaleViewer,
                &v.Viewer.QuickDraw,       &v.Viewer.RasterFirst,
                &v.Scan.RealTimeView,      &v.Scan.GreyScaleView,
                &v.Scan.UseTiledTiff,      &v.Scan.IgnoreAutoLength,
                &v.Drawing.Mirror,         &v.Drawing.Rotate90,
                &v.Drawing.Rotate180,      &v.Cad.UseR14,
                &v.Cad.Plot.UseMetric,     &v.Cad.Plot.UseSavedExtents});
        v.General.MaxPaperWidth = 36;
        v.General.LockPassword = "digest";
        v.Drawing.PaperHeight = 300.5;
        v.Drawing.Units = records::Units::Millimetres;
        v.Drawing.Center = records::Alignment::BottomRight;
        v.Cad.Plot.Accuracy = 2.05;
        v.Cad.Plot.ViewName = "plan";
        v.Scan.Templates[3] = "S##.TIF";
        v.PenMapping = records::PenMapping::Fills;
        v.Contact.Company = "Müller & Co";
        v.Contact.SplitAddress.PostalCode = "12345";
        v.Contact.FinishingInstructions = "trim\r\nroll";
        v.Contact.SetCoverColor("Blue");
        v.Contact.Grid = records::Binding::None;
        v.Contact.ArchiveJob = v.Contact.PrintBothSides = true;
        v.Kesterly = {{"C:\\one", "/two"}, 1};
        saved = v;

        SaveGlobalSettings(station.Tree, v);
        SaveJobDefaults(station.Tree, v);
        SaveCadPlotDefaults(station.Tree, v.Cad);
        SaveViewerSettings(station.Tree, v.Viewer);
        SaveScanSettings(station.Tree, v.Scan);
        SaveJobContactDefaults(station.Tree, v.Contact);
        SaveKesterlyHistory(station.Tree, v.Kesterly);
        WriteUpgradeFile(station.Tree, v);
        station.Tree.Save();
    }
    (void)Configuration::Start(); // A start saves what it loaded, and must not spoil it.

    const WorkingValues loaded = Configuration::Start().Values;
    EXPECT_EQ(loaded.General, saved.General);
    EXPECT_EQ(loaded.Job, saved.Job);
    EXPECT_EQ(loaded.Log, saved.Log);
    EXPECT_EQ(loaded.Viewer, saved.Viewer);
    EXPECT_EQ(loaded.Scan, saved.Scan);
    EXPECT_EQ(loaded.Drawing, saved.Drawing);
    EXPECT_EQ(loaded.Cad, saved.Cad);
    EXPECT_EQ(loaded.PenMapping, saved.PenMapping);
    EXPECT_TRUE(loaded.Contact == saved.Contact);
    EXPECT_EQ(loaded.Kesterly, saved.Kesterly);
    EXPECT_TRUE(loaded.Printer.MetricUnits);
}

TEST(Configuration, NewJobsTakeTheLastSentOrderWhole)
{
    records::JobHeader earlier = EmptyContactDefaults();
    earlier.Company = "Other Ltd";
    earlier.Contact = "Someone Else";
    earlier.AccountNumber = "ACC-OTHER";
    earlier.BillingAddressMerged = "Other Ltd\r\n1 Old Road";
    earlier.DeliveryAddress.City = "Oldtown";
    records::JobHeader sent = EmptyContactDefaults();
    sent.Company = "Big Co";
    sent.Contact = "Buyer One";
    sent.Project = "BigProject";
    sent.PONumber = "PO-BIG";
    sent.DeliveryAddress.City = "Springfield";
    sent.DeliveryAddressMerged = "1 Main St\r\nSpringfield, IL 62701";

    records::JobHeader taken;
    {
        auto station = Configuration::Start();
        TakeJobContactDefaults(station, earlier);
        // As the settings editor keeps a billing text of its own.
        SaveTextLinesSetting(station.Tree, "JOB/DEFAULTS/CONTACT/BILLING", "Billing of Other");
        TakeJobContactDefaults(station, sent);
        taken = station.Values.Contact;
        station.Tree.Save();
    }
    const records::JobHeader restarted = Configuration::Start().Values.Contact;
    // At once and after a restart alike, nothing of the earlier order stays beside the last one.
    EXPECT_TRUE(taken == restarted);
    EXPECT_EQ(restarted.Company, "Big Co");
    EXPECT_EQ(restarted.Contact, "Buyer One");
    EXPECT_EQ(restarted.PONumber, "PO-BIG");
    EXPECT_EQ(restarted.AccountNumber, "");
    EXPECT_EQ(restarted.BillingAddressMerged, "");
    EXPECT_EQ(restarted.DeliveryAddress.City, "Springfield");
    EXPECT_EQ(restarted.DeliveryAddressMerged, sent.DeliveryAddressMerged);
}

TEST(Configuration, ASentOrderIsTheDefaultOfAStationStartedAfterAKill)
{
    records::JobHeader earlier = EmptyContactDefaults();
    earlier.Company = "Old Co";
    earlier.Contact = "Old Buyer";
    records::JobHeader sent = EmptyContactDefaults();
    sent.Company = "Big Co";
    sent.Contact = "Buyer One";
    sent.PONumber = "PO-BIG";
    {
        // A run that ended in order, its upgrade file naming the customer of then.
        auto ended = Configuration::Start();
        TakeJobContactDefaults(ended, earlier);
        ended.Save();
    }
    auto killed = Configuration::Start();
    TakeJobContactDefaults(killed, sent);
    // Started while the other still runs, as after a kill: nothing was saved at an end.
    const records::JobHeader restarted = Configuration::Start().Values.Contact;
    EXPECT_EQ(restarted.Company, "Big Co");
    EXPECT_EQ(restarted.Contact, "Buyer One");
    EXPECT_EQ(restarted.PONumber, "PO-BIG");
}

TEST(Configuration, ASettingThatCannotBeWrittenIsToldAndHoldsForTheRun)
{
    auto station = Configuration::Start();
    station.Save();
    const test::RecordingSink sink;
    // No file can take the place of a folder.
    const std::string file = InWindowsFolder("job.xml");
    platform::RemoveFile(file);
    platform::CreateFolders(file);
    records::JobHeader sent = EmptyContactDefaults();
    sent.Company = "Big Co";
    TakeJobContactDefaults(station, sent);
    platform::RemoveEmptyFolder(file);
    EXPECT_EQ(station.Values.Contact.Company, "Big Co");
    ASSERT_EQ(sink.Texts().size(), 1u);
    EXPECT_THAT(sink.Texts().front(), testing::HasSubstr("job.xml"));
}

TEST(Configuration, ReloadClampsWhatTheEditorStored)
{
    auto station = Configuration::Start();
    station.Tree.SetSettingInt("QUEUE/ADMIN/QUEUETIMER", 2999);
    station.Tree.SetSettingInt("GENERAL/SETTINGS/BANDSIZE", 16777217);
    station.Tree.SetSettingInt("JOB/SETTINGS/INFOBARWIDTH", 99);
    station.Tree.SetSettingInt("PRINT/SETTINGS/BANNER/BANNERMEDIA", 0);
    station.Tree.SetSettingString("JOB/JOBDEFAULTS/PAPERWIDTH", "wide");
    station.Tree.SetSettingString("JOB/JOBDEFAULTS/XOFFSET", "254");
    station.Reload();

    EXPECT_EQ(station.Values.Queues.QueueTimer, 3000);
    EXPECT_EQ(station.Values.General.BandSize, 16777216);
    EXPECT_EQ(station.Values.Job.InfoBarWidth, 100);
    EXPECT_EQ(station.Values.Print.Banner.Media, records::Media::Bond);
    EXPECT_EQ(station.Values.Drawing.PaperWidth, 36.0);
    EXPECT_EQ(station.Values.Drawing.XOffset, 10.0);
}

TEST(Migration, TheUpgradeFileWinsAndAnInstallationRepairsLostPaths)
{
    const std::string labels = test::Scratch().string();
    Configuration::Start().Tree.SetSettingString("DEFAULT_DIRECTORIES/JOBPATH", "/gone");
    Configuration::Start().Tree.SetSettingString("DEFAULT_DIRECTORIES/LBLPATH", "/gone");
    platform::ReplaceFile(InWindowsFolder("Job.ini"), "[JUV]\nLBLPath=" + labels);
    platform::ReplaceFile(
        InWindowsFolder("KzwUpdate.ini"),
        "[Upgrade]\nUnits=Metric\nFolding=Yes\nUserName=Ada\n[Install]\nJustInstalled=Yes");
    const platform::RegistryKey converter(platform::RegistryRoot::LocalMachine,
                                          R"(SOFTWARE\Wuq\Wuq PostScript 3 Converter)");
    converter.SubKey("1.0").WriteString("Install Directory", "old");
    converter.SubKey("2.0").WriteString("Install Directory", "new");
    converter.SubKey("3.0").Create();

    const auto station = Configuration::Start();
    EXPECT_TRUE(station.Values.IsMetric());
    EXPECT_TRUE(station.Values.Job.FoldEnabled);
    EXPECT_EQ(station.Values.Contact.Contact, "Ada");
    EXPECT_EQ(station.Values.Folders.Jobs, platform::ProgramFolder());
    EXPECT_EQ(station.Values.Folders.Labels, labels);
    EXPECT_EQ(station.Tree.GetSettingString(
                  "FILE_PROCESSING/POSTSCRIPT/SOFTWARE_WUQ_POSTSCRIPT3_CONVERTER"),
              R"(new\bin\wuq_ps3c.exe -G -h -i )");
}

TEST(Migration, AnEditSurvivesARunThatNeverEnds)
{
    {
        auto station = Configuration::Start();
        station.Save();
        station.Tree.SetSettingInt("GENERAL/SETTINGS/UNITS", 0);
        station.Reload();
        station.Save();
    }
    EXPECT_TRUE(Configuration::Start().Values.IsMetric());
}

TEST(ConvertedFolder, IsEmptiedOnlyByTheStartOfTheOnlyCopy)
{
    auto running = Configuration::Start();
    WriteUpgradeFile(running.Tree, running.Values);
    running.Tree.Save();
    const std::string file = PutFileIn(running.Values.Folders.Converted);
    const std::string below =
        PutFileIn(platform::JoinPath(running.Values.Folders.Converted, "below"));

    running.Tree.SetSettingString("DEFAULT_DIRECTORIES/JUVPATH", "c:/juv");
    running.Reload();
    Configuration(Settings::Open()).LoadAtStartUp(Instance::Second);
    EXPECT_TRUE(FileExists(file));

    (void)Configuration::Start();
    EXPECT_FALSE(FileExists(file));
    EXPECT_TRUE(FileExists(below));
}

TEST(ConvertedFolder, NeverEmptiesAFolderThatHoldsOtherFiles)
{
    auto station = Configuration::Start();
    const std::string jobs = test::Scratch("jobs").string();
    const std::string home = test::Scratch("home").string();
    setenv("HOME", home.c_str(), 1);
    station.Tree.SetSettingString("DEFAULT_DIRECTORIES/JOBPATH", jobs);
    station.Tree.SetSettingInt("PRINT/SETTINGS/OUTPUT/CALSOUTMODE",
                               static_cast<int>(records::OutputMode::File));

    for (const std::string& folder :
         {jobs + "/", home, std::string("C:\\"), platform::ProgramFolder(),
          platform::WindowsFolder(), station.Values.Folders.Scans, station.Values.Folders.ScanJobs,
          DefaultOutputFolder}) {
        const std::string file = PutFileIn(folder);
        station.Tree.SetSettingString("DEFAULT_DIRECTORIES/JUVPATH", folder);
        station.Reload();
        EXPECT_TRUE(FileExists(file)) << folder;
    }
}

TEST(ConvertedFolder, TheOperatorHearsOfOneThatIsNewOrUnusable)
{
    auto station = Configuration::Start();
    const test::RecordingSink sink;
    for (const auto& folder : {test::Scratch("new"), test::WriteScratch("file", "") / "below"}) {
        station.Tree.SetSettingString("DEFAULT_DIRECTORIES/JUVPATH", folder.string());
        station.Reload();
    }
    EXPECT_THAT(sink.Numbers(), ElementsAre(60103, 60093));
}

TEST(QueueList, AShortenedListStaysShort)
{
    auto station = Configuration::Start();
    std::vector<QueueEntry>& queues = station.Values.Queues.QueueList;
    for (const std::size_t count : {10U, 7U, 0U}) {
        queues.assign(count, {"/queue", "Name"});
        SaveQueueList(station.Tree, station.Values);
        station.Reload();
        EXPECT_EQ(queues, std::vector<QueueEntry>(count, {"/queue", "Name"}));
    }
}

TEST(QueueList, MethodsFallBackOnTheTerminal)
{
    {
        auto station = Configuration::Start();
        auto& methods = station.Values.Transfer.TransferMethodTable;
        methods[0].Name = "Cleared below";
        methods[1].Script = "send.scr";
        SaveQueueList(station.Tree, station.Values);
        station.Tree.SetSettingString("COMM/METHOD0/EXE_NAME", "");
    }
    platform::ReplaceFile(InWindowsFolder("Job.ini"),
                          "[TERMINAL]\nTerminalName=Modem\nTerminalDirectory=C:"
                          "\\T\nTerminalCommand=t.exe\n[COMM/METHOD1/SCRIPT]\nScriptName=Nightly");

    const TransferValues transfer = Configuration::Start().Values.Transfer;
    ASSERT_EQ(transfer.MethodCount(), 2U);
    EXPECT_EQ(transfer.TransferMethodTable[0].Program, R"(C:\T\t.exe)");
    EXPECT_EQ(transfer.TransferMethodTable[1].Name, "PqzModem");
    EXPECT_EQ(transfer.TransferMethodTable[1].Program, R"(C:\T\PqzModem.exe)");
    EXPECT_EQ(transfer.TransferMethodTable[1].ScriptName, "Nightly");
}

} // namespace
} // namespace shopfloor
