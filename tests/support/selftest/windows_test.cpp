// The window driver of the interface tests: a test that waits for a window which never comes
// fails, so that a test cannot pass without having shown what it meant to show; and one whose
// drive of a window throws fails, rather than end the program.

#include "support/shell.h"
#include "support/ui/windows.h"

#include <gmock/gmock.h>

#include <QMessageBox>

#include <cstdlib>
#include <filesystem>
#include <functional>

namespace {

using testing::HasSubstr;
using testing::Not;

// What is judged is the result of a whole test, given when it ends, so each case runs as the only
// test of a program of its own: this one, started again with the variable set. Only there are
// the cases registered, so that a listing of this program's tests does not hold them.
constexpr const char* CasesVariable = "SHOPFLOOR_WINDOW_DRIVER_CASES";

constexpr const char* NeverCame = "The window that this test waited for never came up.";

struct DriverCase {
    const char* name;
    std::function<void()> body;
    bool passes;
    /// What the case says when it fails; a case that passes says nothing of it.
    const char* complaint = NeverCame;
};

const std::vector<DriverCase>& DriverCases()
{
    static const std::vector<DriverCase> cases = {
        {"AwaitedAndShown",
         [] {
             bool driven = false;
             test::WhenModal([&](QWidget&) { driven = true; });
             QMessageBox box(QMessageBox::Question, "Question", "Go on?", QMessageBox::Yes);
             box.exec();
             EXPECT_TRUE(driven);
         },
         true},
        {"AwaitedAndNeverShown", [] { test::WhenModal([](QWidget&) {}); }, false},
        {"PerhapsAndNeverShown", [] { const test::IfModal perhaps([](QWidget&) {}); }, true},
        {"DrivenByALookUpThatThrows",
         [] {
             test::WhenModal([](QWidget& box) { test::Click(box, "missing"); });
             QMessageBox box(QMessageBox::Question, "Question", "Go on?", QMessageBox::Yes);
             box.exec();
         },
         false, "Driving the window failed: no such control: missing"},
    };
    return cases;
}

class CaseTest : public testing::Test {
public:
    explicit CaseTest(std::function<void()> body) : body_(std::move(body)) {}
    void TestBody() override { body_(); }

private:
    std::function<void()> body_;
};

[[maybe_unused]] const bool casesRegistered = [] {
    if (!std::getenv(CasesVariable))
        return false;
    for (const DriverCase& c : DriverCases())
        testing::RegisterTest("WindowDriverCases", c.name, nullptr, nullptr, __FILE__, __LINE__,
                              [body = c.body]() -> testing::Test* { return new CaseTest(body); });
    return true;
}();

TEST(WindowDriver, AWindowAskedForThatNeverCameFailsTheTest)
{
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    for (const DriverCase& c : DriverCases()) {
        SCOPED_TRACE(c.name);
        const test::ShellResult run =
            test::TryShell(std::string(CasesVariable) + "=1 '" + self +
                           "' --gtest_filter=WindowDriverCases." + c.name + " 2>&1");
        EXPECT_EQ(run.exitCode == 0, c.passes) << run.output;
        const auto complaint = HasSubstr(c.complaint);
        if (c.passes)
            EXPECT_THAT(run.output, Not(complaint));
        else
            EXPECT_THAT(run.output, complaint);
        EXPECT_THAT(run.output, HasSubstr("1 test from WindowDriverCases"));
        // The program ran to its end, and judged the test.
        EXPECT_THAT(run.output,
                    HasSubstr(c.passes ? "[  PASSED  ] 1 test" : "[  FAILED  ] 1 test"));
    }
}

} // namespace
