// Where PlotEngine2 differs from PlotEngine3, and where it must not.

#include "controllerlink/settings.h"
#include "peers/controller/controller_simulator.h"
#include "platform/log.h"
#include "platform/module.h"
#include "station/running_host.h"

#include <gmock/gmock.h>

namespace {

using controllerlink::JVX_Control_Class;
using test::Shell;

TEST(EngineBuilds, ExportsDifferOnlyInTheErrorRecovery)
{
    for (const char* build : {"2", "3"}) {
        Shell(fmt::format("nm -DCj --defined-only '{}' | sort -u > {}",
                          test::BinaryPath(fmt::format("libPlotEngine{}.so", build)).string(),
                          build));
    }
    EXPECT_EQ(Shell("comm -23 2 3"),
              "plotengine::CErrorRecovery::RemovePImage(records::Image const&)\n");
    EXPECT_EQ(Shell("comm -13 2 3"),
              "plotengine::CErrorRecovery::RemovePImage(records::Image const&, bool)\n"
              "plotengine::CErrorRecovery::RemoveQueueImages(plotengine::NoticeTarget)\n");
}

TEST(EngineBuilds, TheEarlierPrintsEverySetAt400DotsPerInch)
{
    const records::Image drawing = test::Drawing("a.tif", 800, 3600);
    for (const std::string engine : {"PlotEngine2", "PlotEngine3"}) {
        const platform::Process host = test::StartHost({"--output", "files", "--engine", engine});
        test::WaitingQueue queue;
        for (const int resolution : {200, 400}) {
            records::PRINTING_SET set = queue.NewSet();
            set.Options.CalsOutResolution = resolution;
            set.Options.CalsOutDirectory = test::Scratch(fmt::format("{}-{}", engine, resolution));
            ASSERT_EQ(queue.Print(set, {drawing}), 0);
        }
    }
    Shell("tiffcmp PlotEngine2-400/a.TIF PlotEngine3-400/a.TIF");
    EXPECT_EQ(Shell("identify -quiet -format '%x ' PlotEngine[23]-200/a.TIF"), "400 200 ");
}

TEST(EngineBuilds, TheEarlierKnowsNoFourthModelAndTracesItsNotificationThread)
{
    setenv("SHOPFLOOR_TRACE", "1", 1);
    platform::LogInfo("The log exists from here on.");
    controllerlink::ControllerKey().WriteDword("JVXDelay", 0);
    const peers::ControllerSimulator controller(test::Scratch("jobs"),
                                                {.printer = "KLV156", .scanner = "KLV156"});
    for (const auto& [engine, earlier] : {std::pair("PlotEngine3", false), {"PlotEngine2", true}}) {
        // The library's own constructor is what gives an object its build.
        auto* construct = platform::Module::Load(engine)->Find<void(void*)>(
            "_ZN14controllerlink17JVX_Control_ClassC1Ev");
        void* memory = operator new(sizeof(JVX_Control_Class));
        construct(memory);
        const std::unique_ptr<JVX_Control_Class> control(static_cast<JVX_Control_Class*>(memory));

        ASSERT_TRUE(control->ConnectAnonymously() && control->RefreshAll());
        EXPECT_EQ(control->GetPrinterModel(), earlier ? 0 : 4);
        EXPECT_EQ(control->GetScannerModel(), earlier ? 0 : 4);
        control->Query_Notifications(control->GetConnectionId());
        EXPECT_EQ(Shell("grep -c -e '-->JVX_Control_Class::' " + platform::LogPath() + " || true"),
                  earlier ? "10\n" : "0\n");
    }
}

} // namespace
