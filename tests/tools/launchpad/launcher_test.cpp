#include "platform/files.h"
#include "platform/message_window.h"
#include "platform/process.h"
#include "plotengine/print/printer_family.h"
#include "support/folders.h"
#include "support/recording_sink.h"
#include "tools/launchpad/launcher.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <csignal>
#include <thread>

namespace launchpad {
namespace {

const platform::RegistryKey Partner(platform::RegistryRoot::LocalMachine, "SOFTWARE\\Quorrel");

/// A program that only the partner's folder has. It notes its process and its arguments.
void InstallScript(const std::string& name, const std::string& then = {})
{
    const auto script = test::WriteScratch(
        "common/" + name,
        fmt::format(
            "#!/bin/sh\nprintf '%s|' $$ \"$@\" > \"$0.new\"; mv \"$0.new\" \"$0.ran\"\n{}\n",
            then));
    permissions(script, std::filesystem::perms::owner_all);
    Partner.WriteString("Common", test::Scratch("common").string());
}

std::string TakeNote(const std::string& name)
{
    const std::string path = test::Scratch("common/" + name + ".ran");
    for (int tries = 0; tries < 6000 && !platform::FileExists(path); ++tries)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const std::string note = test::Slurp(path);
    platform::RemoveFile(path);
    return note;
}

TEST(LaunchPad, ExitsWithoutThePartnersKeyOrFolder)
{
    const platform::Command launcher{test::BinaryPath("LaunchPad")};
    EXPECT_EQ(platform::RunProgram(launcher).exitCode, 1);
    Partner.Create();
    EXPECT_EQ(platform::RunProgram(launcher).exitCode, 2);
}

TEST(LaunchPad, StartsThePrintHostOnlyWhenItIsWantedAndNotRunning)
{
    InstallScript("job");
    InstallScript("host", "exec " + test::BinaryPath("plotter").string());
    const LaunchOptions options{"host", "job"};

    ASSERT_EQ(Launch({"two words", "*"}, options), LaunchResult::Started);
    EXPECT_TRUE(TakeNote("job").ends_with("|two words|*|"));
    EXPECT_FALSE(platform::FindWindowByTag(platform::PrintHostTag));

    controllerlink::ControllerKey().WriteString("KLV1", "KLV150");
    ASSERT_EQ(Launch({}, options), LaunchResult::Started);
    const int host = std::stoi(TakeNote("host"));
    EXPECT_TRUE(platform::FindWindowByTag(platform::PrintHostTag));
    TakeNote("job");

    const test::RecordingSink boxes;
    EXPECT_EQ(Launch({}, {"missing host", "job"}), LaunchResult::Started);
    EXPECT_TRUE(boxes.Boxes().empty());
    TakeNote("job");
    kill(host, SIGKILL);
}

TEST(LaunchPad, TellsOfAProgramThatDoesNotStart)
{
    const test::RecordingSink boxes;
    InstallScript("job");
    EXPECT_EQ(Launch({}, {.jobProgram = "missing"}), LaunchResult::JobProgramFailed);
    EXPECT_EQ(boxes.Boxes().size(), 1u);

    controllerlink::ControllerKey().WriteDword("KLV1", 1);
    EXPECT_EQ(Launch({}, {"true", "job", std::chrono::milliseconds(200)}),
              LaunchResult::NoPrintHost);
    EXPECT_EQ(boxes.Boxes().size(), 2u);
    EXPECT_FALSE(platform::FileExists(test::Scratch("common/job.ran")));
}

} // namespace
} // namespace launchpad
