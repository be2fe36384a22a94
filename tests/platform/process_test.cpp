#include "child_process.h"
#include "failure_code.h"
#include "platform/file.h"
#include "platform/files.h"
#include "platform/process.h"
#include "support/folders.h"

#include <gmock/gmock.h>

#include <thread>

namespace platform {
namespace {

using namespace std::chrono_literals;
using test::Scratch;

TEST(Process, SplitsACommandLine)
{
    EXPECT_THAT(SplitCommandLine(R"( "C:\My Tools\"conv.exe  -o="a b" "" "say ""hi""" $x;y)"),
                testing::ElementsAre("C:\\My Tools\\conv.exe", "-o=a b", "", "say \"hi\"", "$x;y"));
}

TEST(Process, PassesArgumentsInputFolderAndEnvironmentUntouched)
{
    const std::string input(300'000, 'x');
    const RunResult result = RunProgram({
        .program = "SH.EXE",
        .arguments = {"-c", R"(cat; printf '%s|%s' "$0" "$PEN" >&2; touch here; exit 3)",
                      "a b; $(x)"},
        .workingFolder = Scratch(),
        .environment = {{"PEN", "red"}},
        .input = input,
    });
    EXPECT_FALSE(result.Succeeded());
    EXPECT_EQ(result.exitCode, 3);
    EXPECT_TRUE(result.output == input);
    EXPECT_EQ(result.errorOutput, "a b; $(x)|red");
    EXPECT_TRUE(FileExists(Scratch("here")));
}

TEST(Process, NeitherAMissingNorACrashedProgramIsASuccess)
{
    EXPECT_EQ(test::FailureCode([] { return RunProgram({"no-such-program"}); }), ENOENT);
    EXPECT_THROW((void)RunProgram({"true", {}, Scratch("missing")}), SystemError);
    EXPECT_EQ(RunProgram({"sh", {"-c", "kill -9 $$"}}).exitCode, 137);
    EXPECT_EQ(RunProgram({"sleep", {"600"}}, {.timeLimit = 20ms}).ending,
              RunResult::Ending::TimedOut);
}

/// A program whose own child holds the file "lock" for as long as it lives.
Command LockHolder()
{
    return {"sh", {"-c", "flock lock sh -c 'touch started; sleep 600' & wait"}, Scratch()};
}

void AwaitFile(const std::string& name)
{
    for (int tries = 0; tries < 6000 && !FileExists(Scratch(name)); ++tries)
        std::this_thread::sleep_for(10ms);
    EXPECT_TRUE(FileExists(Scratch(name))) << name;
}

TEST(Process, CancellingAlsoEndsWhatTheProgramStarted)
{
    const RunResult result =
        RunProgram(LockHolder(), {.keepGoing = [] { return !FileExists(Scratch("started")); }});
    EXPECT_EQ(result.ending, RunResult::Ending::Cancelled);
    EXPECT_TRUE(FileLock::TryAcquire(Scratch("lock"), 60s));
}

TEST(Process, OnlyADetachedProgramOutlivesAKilledParent)
{
    test::ChildProcess parent([] {
        // Neither a move nor the end of the starting thread may end the program.
        std::optional<Process> converter;
        std::thread([&] { converter.emplace(Process(LockHolder())); }).join();
        AwaitFile("started");
        StartDetached({"flock", {"-w", "60", "lock", "touch", "survived"}, Scratch()});
        test::ChildProcess::Freeze();
    });
    ASSERT_TRUE(parent.WaitUntilFrozen());
    EXPECT_FALSE(FileLock::TryAcquire(Scratch("lock")));

    parent.Kill();
    ASSERT_TRUE(FileLock::TryAcquire(Scratch("lock"), 60s));
    AwaitFile("survived");
}

TEST(Process, AProgramThatEndsByItselfMayLeaveWorkInTheBackground)
{
    std::optional<FileLock> gate(std::in_place, Scratch("gate"));
    EXPECT_TRUE(RunProgram({"sh", {"-c", "flock gate touch delivered &"}, Scratch()}).Succeeded());
    gate.reset();
    AwaitFile("delivered");
}

} // namespace
} // namespace platform
