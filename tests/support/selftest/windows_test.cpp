// The window driver of the interface tests: a test that waits for a window which never comes
// fails, so that a test cannot pass without having shown what it meant to show.

#include "support/shell.h"
#include "support/ui/windows.h"

#include <gmock/gmock.h>

#include <QMessageBox>
#include <QTimer>

#include <filesystem>

namespace {

using testing::HasSubstr;
using testing::Not;

// The cases that the test below runs in a program of their own, since what is judged is the
// result of a whole test, given when it ends.
TEST(WindowDriverCases, DISABLED_AwaitedAndShown)
{
    bool driven = false;
    test::WhenModal([&](QWidget&) { driven = true; });
    QMessageBox box(QMessageBox::Question, "Question", "Go on?", QMessageBox::Yes);
    box.exec();
    EXPECT_TRUE(driven);
}

TEST(WindowDriverCases, DISABLED_AwaitedAndNeverShown)
{
    test::WhenModal([](QWidget&) {});
}

TEST(WindowDriverCases, DISABLED_PerhapsAndNeverShown)
{
    const test::IfModal perhaps([](QWidget&) {});
}

TEST(WindowDriver, AWindowAskedForThatNeverCameFailsTheTest)
{
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    struct Case {
        const char* name;
        bool passes;
    };
    for (const Case c : {Case{"AwaitedAndShown", true}, Case{"AwaitedAndNeverShown", false},
                         Case{"PerhapsAndNeverShown", true}}) {
        SCOPED_TRACE(c.name);
        const test::ShellResult run = test::TryShell(
            "'" + self +
            "' --gtest_also_run_disabled_tests --gtest_filter=WindowDriverCases.DISABLED_" +
            c.name + " 2>&1");
        EXPECT_EQ(run.exitCode == 0, c.passes) << run.output;
        const auto complaint = HasSubstr("The window that this test waited for never came up.");
        if (c.passes)
            EXPECT_THAT(run.output, Not(complaint));
        else
            EXPECT_THAT(run.output, complaint);
        EXPECT_THAT(run.output, HasSubstr("1 test from WindowDriverCases"));
    }
}

} // namespace
