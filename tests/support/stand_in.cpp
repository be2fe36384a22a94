#include "support/stand_in.h"

#include "platform/tcp.h"
#include "support/folders.h"

#include <fmt/format.h>

#include <sys/prctl.h>
#include <unistd.h>

#include <csignal>
#include <regex>
#include <stdexcept>
#include <thread>

namespace test {
namespace {

platform::Command InScratch(platform::Command command)
{
    if (command.workingFolder.empty())
        command.workingFolder = Scratch().string();
    return command;
}

} // namespace

StandIn::StandIn(std::string name, platform::Command command)
    : name_(std::move(name)), note_(name_), process_(InScratch(std::move(command)))
{}

std::string StandIn::WaitForOutput(const std::string& pattern, std::string_view what,
                                   std::chrono::milliseconds limit)
{
    const std::regex expression(pattern);
    std::string found;
    WaitUntil(
        [&] {
            const std::string output = Output();
            std::smatch match;
            if (!std::regex_search(output, match, expression))
                return false;
            found = match.size() > 1 ? match[1].str() : match[0].str();
            return true;
        },
        what, limit);
    return found;
}

void StandIn::WaitUntil(const std::function<bool()>& ready, std::string_view what,
                        std::chrono::milliseconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!ready()) {
        if (const auto code = process_.Wait(std::chrono::milliseconds(0)))
            Fail(what, fmt::format("{} ended with {}", name_, *code));
        if (std::chrono::steady_clock::now() >= end)
            Fail(what, fmt::format("{} ms passed", limit.count()));
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

std::string StandIn::Output() const
{
    return process_.Output() + process_.ErrorOutput();
}

void StandIn::Fail(std::string_view what, std::string_view why) const
{
    throw std::runtime_error(
        fmt::format("Waited for {}, but {}. What {} said:\n{}", what, why, name_, Output()));
}

pid_t ForkEndingWithTest()
{
    const pid_t test = ::getpid();
    const pid_t child = ::fork();
    // The test may have ended before the child asked to end with it.
    if (child == 0 && (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || ::getppid() != test))
        ::_exit(1);
    // The test's time limit stays with the test: an alarm that the child sets for itself ends it
    // as alarms do, rather than as the test running past its limit.
    if (child == 0)
        ::signal(SIGALRM, SIG_DFL);
    return child;
}

bool Accepts(int port)
{
    try {
        platform::TcpSocket::Connect("127.0.0.1", static_cast<std::uint16_t>(port),
                                     std::chrono::milliseconds(500));
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace test
