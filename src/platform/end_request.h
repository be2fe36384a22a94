// For a program without windows that serves until it is told to end.
#pragma once

#include <csignal>

namespace platform {

/// Holds SIGINT, SIGTERM and SIGHUP back for `Wait`. Make it before any thread is started.
class EndRequest {
public:
    EndRequest()
    {
        sigemptyset(&signals_);
        for (const int signal : {SIGINT, SIGTERM, SIGHUP})
            sigaddset(&signals_, signal);
        pthread_sigmask(SIG_BLOCK, &signals_, nullptr);
    }

    void Wait() const
    {
        int received = 0;
        sigwait(&signals_, &received);
    }

private:
    sigset_t signals_;
};

} // namespace platform
