#include "controllerlink/settings.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/registry.h"
#include "platform/station.h"
#include "records/printer_options.h"
#include "shopfloor/shell/command_ids.h"
#include "shopfloor/shell/command_line.h"
#include "shopfloor/shell/ledger_binding.h"
#include "shopfloor/shell/queue_access.h"
#include "shopfloor/shell/station.h"
#include "support/folders.h"
#include "support/recording_sink.h"

#include <gmock/gmock.h>

namespace shopfloor::shell {
namespace {

using records::Destination;
using testing::ElementsAre;

TEST(Station, AFirstStartShowsNoBoxAndRecentFilesKeepTheirOrderOverARun)
{
    const test::RecordingSink boxes;
    {
        Station station;
        for (const char* path : {"/e.job", "/d.job", "/a.job", "/c.job", "/b.job", "/a.job"})
            station.Recent(RecentList::Jobs).Add(path);
        station.SaveAtExit();
    }
    Station().SaveAtExit();
    EXPECT_THAT(Station().Recent(RecentList::Jobs).Paths(),
                ElementsAre("/a.job", "/b.job", "/c.job", "/d.job"));
    EXPECT_THAT(boxes.Texts(), ElementsAre());

    {
        Station station;
        station.Tree().SetSettingString("JOB/MRU/JOB2", "");
        station.Tree().Save();
    }
    EXPECT_THAT(Station().Recent(RecentList::Jobs).Paths(), ElementsAre("/a.job"));
}

TEST(Station, AQueueJoinsTheKnownQueuesOnceAndAtTheFront)
{
    Station station;
    for (int number = 0; number < 10; ++number)
        EXPECT_EQ(station.AddQueueToRecentList("/q/plots" + std::to_string(number) + ".Q"), 0);
    EXPECT_EQ(station.AddQueueToRecentList("/q/plots7.Q"), 2);
    EXPECT_EQ(station.Values().Queues.QueueList.size(), 9u);
    EXPECT_EQ(station.Values().Queues.QueueList.front().Name, "plots9");
}

TEST(Station, TheLockOutlastsTheRunAndItsPasswordIsNotStored)
{
    Station().Lock("Sesame");
    EXPECT_THAT(platform::ReadTextFile(platform::JoinPath(platform::WindowsFolder(), "job.xml")),
                testing::Not(testing::ContainsRegex("Sesame|SESAME|sesame")));
    Station station;
    EXPECT_FALSE(station.Unlock("other"));
    EXPECT_TRUE(station.Values().General.SystemLocked);
    EXPECT_TRUE(station.Unlock("SESAME"));
    EXPECT_FALSE(station.Values().General.SystemLocked);
}

TEST(Station, ASecondCopyJoinsTheStatusBlockAndLeavesConvertedFiles)
{
    Station first;
    EXPECT_EQ(first.DeviceStatus().Phase, records::DeviceStatusBlock::IdlePhase);
    first.SetDeviceStatus({.Phase = 2});
    const std::string converted = platform::JoinPath(first.Values().Folders.Converted, "A.JUV");
    platform::ReplaceFile(converted, "in use");

    const Station second({.instance = Instance::Second});
    EXPECT_EQ(second.DeviceStatus().Phase, 2);
    EXPECT_TRUE(platform::FileExists(converted));
}

TEST(Outputs, DeviceBoundKindsAreOfferedOnlyWithADeviceOfTheirKind)
{
    const OutputPluginFiles none{.present = [](const std::string&) { return false; },
                                 .load = [](const std::string&) { return std::nullopt; }};
    const OutputPluginFiles every{
        .present = [](const std::string&) { return true; },
        .load = [](const std::string&) { return platform::Module::Load("platform"); }};
    const auto enabled = [&](DeviceProbe device) { return Bits(Outputs(device, every).Enabled()); };

    EXPECT_EQ(Bits(Outputs({}, none).Installed()), 0x2000u);
    EXPECT_FALSE(Outputs({}, none).OffersCommand(cmd::PrintRasterFile));
    EXPECT_TRUE(Outputs({}, none).OffersCommand(cmd::PrintSystemPrinter));
    EXPECT_FALSE(Outputs({}, every).IsInstalled(Destination::Controller));
    StoreControllerPrinterSetting(controllerlink::TextSetting::PrinterName, "KLV150");
    // The network plotter is missing because it has no address.
    EXPECT_EQ(Bits(Outputs({}, every).Installed()), 0xACD6u);
    EXPECT_EQ(enabled({}), 0x7AC44u);
    // The roll plotter's line drives a plotter that answers neither finishing plotter's probe.
    EXPECT_EQ(enabled({true, Destination::None}), 0x7AC46u);
    EXPECT_EQ(enabled({true, Destination::Marjel}), 0x7ACC4u);
    EXPECT_EQ(enabled({true, Destination::Qyv}), 0x7AC54u);
}

TEST(Outputs, ADialogPluginIsLoadedOnceWhenFirstWantedAndTheNetworkPlotterAtStart)
{
    std::vector<std::string> loaded;
    bool loads = false;
    const OutputPluginFiles files{
        .present = [](const std::string& file) { return file != "WUQ.DLL"; },
        .load = [&](const std::string& file) -> std::optional<platform::Module> {
            loaded.push_back(file);
            return loads ? platform::Module::Load("KzwXes") : std::nullopt;
        }};

    const Outputs outputs({}, files);
    EXPECT_THAT(loaded, testing::IsEmpty());
    EXPECT_FALSE(outputs.Plugin(Destination::Wuq));
    // A file that is there but does not load is tried again.
    EXPECT_FALSE(outputs.Plugin(Destination::RasterFile));
    loads = true;
    EXPECT_TRUE(outputs.Plugin(Destination::RasterFile));
    EXPECT_TRUE(outputs.Plugin(Destination::RasterFile));
    EXPECT_THAT(loaded, ElementsAre("RasterProps.DLL", "RasterProps.DLL"));

    const platform::RegistryKey settings(platform::RegistryRoot::LocalMachine,
                                         R"(SOFTWARE\quorrel\kzwXeroxPlotter\Settings)");
    settings.WriteString("IP Address", "");
    loaded.clear();
    EXPECT_FALSE(Outputs({}, files).IsInstalled(Destination::NetworkPlotter));
    settings.WriteString("IP Address", "10.1.2.3");
    const Outputs bound({}, files);
    EXPECT_TRUE(bound.IsInstalled(Destination::NetworkPlotter));
    EXPECT_TRUE(bound.Plugin(Destination::NetworkPlotter));
    EXPECT_THAT(loaded, ElementsAre("KzwXes.DLL", "KzwXes.DLL"));
}

TEST(Outputs, OnlyAFileOutputThatIsNoRollPlotterWritesFiles)
{
    using records::OutputMode;
    const auto writes = [](Destination destination, OutputMode mode) {
        records::PrinterOptions options;
        options.CalsOutMode = mode;
        return WritesFiles(options, destination);
    };
    EXPECT_TRUE(writes(Destination::RasterFile, OutputMode::File));
    EXPECT_TRUE(writes(Destination::PostScript, OutputMode::File));
    EXPECT_FALSE(writes(Destination::RasterFile, OutputMode::Port));
    for (const Destination plotter : {Destination::Xerox, Destination::Qyv, Destination::Marjel})
        EXPECT_FALSE(writes(plotter, OutputMode::File)) << Bits(plotter);
}

TEST(LedgerBinding, ALibraryWithoutTheEntryPointsIsRefused)
{
    EXPECT_FALSE(LoadPqzODBC("platform"));
}

TEST(WindowPlacement, IsReadOnlyWhenWholeAndIsBroughtOntoTheScreen)
{
    EXPECT_FALSE(ReadWindowPlacement("0,1,-1,-1,-1,-1,10,20,800"));
    EXPECT_EQ(ReadWindowPlacement("0,1,-1,-1,-1,-1,-900,-5,-100,-1"),
              WindowPlacement(false, 0, 0, 600, 400));
    const WindowPlacement placement{true, 10, 20, 900, 700};
    EXPECT_EQ(ReadWindowPlacement(FormatWindowPlacement(placement)), placement);
}

TEST(CommandLine, IsTakenFromItsEndAndFindsPathsWithBlanks)
{
    const std::string job = test::WriteScratch("a.job", "");
    const std::string plan = test::WriteScratch("floor plan.plt", "");
    const std::string floor = test::Scratch("floor");

    const CommandLine line =
        ParseCommandLine({"missing.plt", floor, "plan.plt", "/m", job, '"' + plan + '"', "/m"});
    EXPECT_THAT(line.files, ElementsAre(CommandLineFile{plan, false}, CommandLineFile{job, true},
                                        CommandLineFile{plan, false}));
    EXPECT_THAT(line.unreadable, ElementsAre("missing.plt"));
    EXPECT_TRUE(ParseCommandLine({"/E"}).endRunningCopy);
}

TEST(QueueAccess, AProtectedQueueOfAnotherComputerAllowsThreeAttempts)
{
    EXPECT_TRUE(IsOnNetworkDrive(R"(\\elsewhere\plots\IN.Q)"));
    EXPECT_FALSE(IsOnNetworkDrive(R"(\\)" + platform::MachineName() + R"(\plots\IN.Q)"));

    const auto admits = [](std::vector<std::string> entries) {
        std::size_t next = 0;
        return CheckQueuePassword("Key", [&] {
            return next < entries.size() ? std::optional(entries[next++]) : std::nullopt;
        });
    };
    EXPECT_TRUE(admits({"key", "KEY", "Key"}));
    EXPECT_FALSE(admits({"key", "KEY", "", "Key"}));
    EXPECT_FALSE(admits({}));
}

} // namespace
} // namespace shopfloor::shell
