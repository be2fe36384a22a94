#include "platform/lifeline.h"

#include "platform/posix.h"

#include <fcntl.h>
#include <unistd.h>

#include <csignal>

namespace platform {

Lifeline::Lifeline()
{
    int numbers[2];
    if (::pipe2(numbers, O_CLOEXEC) != 0)
        posix::ThrowErrno("create", "a pipe");
    ends_ = {Descriptor(numbers[0]), Descriptor(numbers[1])};
    for (const Descriptor& end : ends_) {
        if (::fcntl(end.Get(), F_SETSIG, SIGKILL) != 0 || ::fcntl(end.Get(), F_SETFL, O_ASYNC) != 0)
            posix::ThrowErrno("set up", "a pipe");
    }
}

// The kernel remembers the group itself, not its number, so a later group of that number is safe.
void Lifeline::Tie(int processGroup)
{
    for (const Descriptor& end : ends_) {
        if (end)
            ::fcntl(end.Get(), F_SETOWN, -processGroup);
    }
}

} // namespace platform
