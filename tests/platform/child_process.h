// Runs part of a test in a second process of the same station, which ends with the test.
#pragma once

#include "support/stand_in.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <functional>

namespace test {

class ChildProcess {
public:
    explicit ChildProcess(const std::function<void()>& body) : id_(ForkEndingWithTest())
    {
        if (id_ != 0)
            return;
        try {
            body();
        } catch (const std::exception& error) {
            ADD_FAILURE() << error.what();
        }
        std::fflush(stdout);
        _exit(testing::Test::HasFailure());
    }
    ChildProcess(const ChildProcess&) = delete;
    ~ChildProcess() { Kill(); }

    /// For the body: stops the child with all that it holds.
    static void Freeze() { raise(SIGSTOP); }

    [[nodiscard]] bool WaitUntilFrozen() { return WIFSTOPPED(Wait(WUNTRACED)); }
    [[nodiscard]] bool Succeeds() { return Wait(0) == 0; }

    void Kill()
    {
        if (id_ > 0 && kill(id_, SIGKILL) == 0)
            Wait(0);
    }

private:
    int Wait(int options)
    {
        int status = -1;
        waitpid(id_, &status, options);
        if (!WIFSTOPPED(status))
            id_ = 0;
        return status;
    }

    pid_t id_;
};

} // namespace test
