// A program that plays a peer of the code under test for one test: a service, a proxy, a print
// server. It runs in the scratch folder and ends with its test however the test ends: at the end
// of its scope, by the test's time limit, or with the test process when that is killed, since it
// is tied to that process (platform::Process). Every wait for it has a time limit, and a wait that
// runs out fails with what it waited for and what the stand-in said.
#pragma once

#include "platform/process.h"
#include "support/time_limit.h"

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

namespace test {

class StandIn {
public:
    static constexpr std::chrono::milliseconds DefaultWait = std::chrono::seconds(10);

    /// `name` says what it stands for, such as "the document service". The command runs in the
    /// scratch folder unless it names a folder of its own. Throws when it cannot start.
    StandIn(std::string name, platform::Command command);
    StandIn(const StandIn&) = delete;
    StandIn& operator=(const StandIn&) = delete;
    /// Kills it, with all that it started.
    ~StandIn() = default;

    /// Waits until its output (standard output, then error) matches the regular expression
    /// `pattern`, and gives the first group of the match, or all of it. Throws, saying that it
    /// waited for `what` (such as "the proxy to listen"), when the stand-in ends first or `limit`
    /// passes.
    std::string WaitForOutput(const std::string& pattern, std::string_view what,
                              std::chrono::milliseconds limit = DefaultWait);
    /// The same for a condition of the test's own, such as a socket that appears.
    void WaitUntil(const std::function<bool()>& ready, std::string_view what,
                   std::chrono::milliseconds limit = DefaultWait);

    /// Its standard output and error so far.
    std::string Output() const;
    int Id() const { return process_.Id(); }

private:
    [[noreturn]] void Fail(std::string_view what, std::string_view why) const;

    std::string name_;
    TimeLimitNote note_;
    platform::Process process_;
};

/// fork(), for a part of the test that runs in a second process: the child is killed when the
/// test process ends, also when that is killed. Call it from the test's own thread, since the
/// kernel ties the child to the thread that forks.
pid_t ForkEndingWithTest();

/// Whether something accepts connections on the port of this machine.
bool Accepts(int port);

} // namespace test
