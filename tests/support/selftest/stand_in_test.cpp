// What a test leaves behind when it hangs or is killed: its stand-ins must end with it, and it
// must fail in seconds, saying what it waited for.

#include "platform/process.h"
#include "support/folders.h"
#include "support/stand_in.h"

#include <gmock/gmock.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

namespace {

using namespace std::chrono_literals;
using testing::HasSubstr;

TEST(StandIn, AWaitEndsWithTheMatchOrSaysWhatItWaitedFor)
{
    struct Case {
        const char* script;
        std::chrono::milliseconds limit;
        const char* found; ///< or the failure
    };
    const Case cases[] = {
        {"echo starting; echo 'PORT 4242'; exec sleep 30", 5s, "4242"},
        {"echo starting; exec sleep 30", 300ms,
         "Waited for the sleeper to tell its port, but 300 ms passed. What the sleeper "
         "said:\nstarting\n"},
        {"echo broken >&2; exit 3", 5s,
         "Waited for the sleeper to tell its port, but the sleeper ended with 3. What the "
         "sleeper said:\nbroken\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        test::StandIn sleeper("the sleeper", {"sh", {"-c", c.script}});
        const auto start = std::chrono::steady_clock::now();
        try {
            EXPECT_EQ(sleeper.WaitForOutput("PORT (\\d+)", "the sleeper to tell its port", c.limit),
                      c.found);
        } catch (const std::exception& error) {
            EXPECT_EQ(error.what(), std::string(c.found));
        }
        EXPECT_LT(std::chrono::steady_clock::now() - start, c.limit + 2s);
    }
}

// Not run by itself: the next test runs it in a process of its own, with a limit of one second.
TEST(TimeLimit, DISABLED_Hangs)
{
    const test::StandIn sleeper("the sleeper", {"sleep", {"60"}});
    const pid_t child = test::ForkEndingWithTest();
    if (child == 0) {
        ::pause();
        ::_exit(0);
    }
    // Written whole at once, so that the reader never finds half of it.
    const std::string pids = std::getenv("HANGING_TEST_PIDS");
    std::ofstream(pids + ".part") << sleeper.Id() << ' ' << child << '\n';
    std::filesystem::rename(pids + ".part", pids);
    std::this_thread::sleep_for(60s);
}

// A process that is gone, or dead and waiting for its parent to collect it.
bool Ended(int id)
{
    std::ifstream stat("/proc/" + std::to_string(id) + "/stat");
    std::string line;
    if (!std::getline(stat, line))
        return true;
    const char state = line.at(line.rfind(')') + 2);
    return state == 'Z' || state == 'X';
}

// Waits for a condition that a test in another process brings about.
bool Within(std::chrono::seconds limit, const std::function<bool()>& condition)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= end)
            return false;
        std::this_thread::sleep_for(20ms);
    }
    return true;
}

// The test that hangs, in a process of its own; its stand-in's and its child's ids, once both run.
// Its folders, which it does not live to remove, are made in this test's scratch folder.
struct HangingTest {
    explicit HangingTest(const char* limit)
        : process({std::filesystem::read_symlink("/proc/self/exe").string(),
                   {"--gtest_filter=TimeLimit.DISABLED_Hangs", "--gtest_also_run_disabled_tests"},
                   {},
                   {{"SHOPFLOOR_TEST_TIME_LIMIT", limit},
                    {"HANGING_TEST_PIDS", pids},
                    {"TMPDIR", test::Scratch().string()}}})
    {}

    bool Started()
    {
        return Within(10s,
                      [&] { return static_cast<bool>(std::ifstream(pids) >> sleeper >> child); });
    }
    void ExpectBothEnd() const
    {
        for (const int id : {sleeper, child})
            EXPECT_TRUE(Within(5s, [&] { return Ended(id); })) << id;
    }

    const std::string pids = test::Scratch("pids").string();
    platform::Process process;
    int sleeper = 0;
    int child = 0;
};

TEST(TimeLimit, AHangingTestIsStoppedAndItsStandInsEndWithIt)
{
    HangingTest hanging("1");
    ASSERT_TRUE(hanging.Started());
    ASSERT_TRUE(Within(10s, [&] { return !hanging.process.IsRunning(); }));
    EXPECT_EQ(hanging.process.Wait(), 1);
    EXPECT_THAT(hanging.process.ErrorOutput(),
                HasSubstr("TimeLimit.DISABLED_Hangs ran past its time limit of 1 s and is stopped, "
                          "with the sleeper running.\n"));
    hanging.ExpectBothEnd();
}

TEST(TimeLimit, AForkedPartOfTheTestEndsByItsOwnAlarm)
{
    const pid_t child = test::ForkEndingWithTest();
    if (child == 0) {
        ::alarm(1);
        ::pause();
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM) << status;
}

TEST(TimeLimit, TheStandInsOfAKilledTestEndWithIt)
{
    HangingTest hanging("60");
    ASSERT_TRUE(hanging.Started());
    // The test process alone, as ctest kills it when its time is over.
    ASSERT_EQ(::kill(hanging.process.Id(), SIGKILL), 0);
    EXPECT_EQ(hanging.process.Wait(), 128 + SIGKILL);
    hanging.ExpectBothEnd();
}

} // namespace
