// Ties a group of programs to this process, so that they end with it even when it is killed.
#pragma once

#include "platform/descriptor.h"

#include <array>

namespace platform {

/// Both ends of a pipe stay in this process, and each asks the kernel to send SIGKILL to the group
/// when the other is closed. Our death closes one of them first. Unlike a parent-death signal this
/// reaches what the programs have started, and does not fire when the starting thread ends.
class Lifeline {
public:
    /// Throws SystemError.
    Lifeline();
    Lifeline(Lifeline&&) noexcept = default;
    /// Lets the group go on.
    ~Lifeline() { Tie(0); }

    /// 0 for no group.
    void Tie(int processGroup);

private:
    std::array<Descriptor, 2> ends_;
};

} // namespace platform
