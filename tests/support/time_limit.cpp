#include "support/time_limit.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <list>
#include <mutex>
#include <vector>

namespace test {
namespace {

constexpr unsigned DefaultLimitSeconds = 120;

unsigned LimitSeconds()
{
    const char* text = std::getenv("SHOPFLOOR_TEST_TIME_LIMIT");
    const long seconds = text ? std::strtol(text, nullptr, 10) : 0;
    return seconds > 0 ? static_cast<unsigned>(seconds) : DefaultLimitSeconds;
}

// The alarm's handler may only read a text that is ready: each change makes a new one and points
// the handler at it, and the old ones live until the next test, when no alarm is armed.
std::mutex mutex;
std::string testName;
unsigned limit = 0;
std::vector<std::string> notes;
std::list<std::string> messages;
std::atomic<const std::string*> message = nullptr;

void Publish()
{
    std::string text =
        fmt::format("\n{} ran past its time limit of {} s and is stopped", testName, limit);
    if (!notes.empty())
        text += fmt::format(", with {} running", fmt::join(notes, ", "));
    text += ".\n";
    messages.push_back(std::move(text));
    message = &messages.back();
}

// Only what a signal handler may do, on whichever thread the alarm finds: write and _exit.
void OnAlarm(int)
{
    if (const std::string* text = message.load()) {
        [[maybe_unused]] const auto written = ::write(STDERR_FILENO, text->data(), text->size());
    }
    // The stand-ins end with this process: each is tied to it.
    ::_exit(1);
}

class TimeLimit : public testing::EmptyTestEventListener {
public:
    TimeLimit()
    {
        struct sigaction action = {};
        action.sa_handler = OnAlarm;
        ::sigaction(SIGALRM, &action, nullptr);
    }

private:
    void OnTestStart(const testing::TestInfo& info) override
    {
        const std::lock_guard lock(mutex);
        testName = fmt::format("{}.{}", info.test_suite_name(), info.name());
        limit = LimitSeconds();
        notes.clear();
        message = nullptr;
        messages.clear();
        Publish();
        ::alarm(limit);
    }

    void OnTestEnd(const testing::TestInfo&) override { ::alarm(0); }
};

} // namespace

testing::TestEventListener* NewTimeLimit()
{
    return new TimeLimit;
}

TimeLimitNote::TimeLimitNote(std::string what) : what_(std::move(what))
{
    const std::lock_guard lock(mutex);
    notes.push_back(what_);
    Publish();
}

TimeLimitNote::~TimeLimitNote()
{
    const std::lock_guard lock(mutex);
    if (const auto found = std::ranges::find(notes, what_); found != notes.end())
        notes.erase(found);
    Publish();
}

} // namespace test
