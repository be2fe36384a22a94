// What a start does when the station already has a running copy of the program.
#pragma once

#include "shopfloor/shell/command_line.h"

#include <chrono>
#include <cstdint>

namespace shopfloor::shell {

/// Sent to a main frame to bring it to the front.
inline constexpr std::uint32_t ComeToFrontMessage = 0x8001;

enum class StartKind {
    OnlyCopy,
    SecondCopy,     ///< The operator wants one; it must leave the converted files alone.
    HandedOver,     ///< The running copy has taken over, and this start ends.
    HandOverFailed, ///< Ends too; the operator has been told what was not taken over.
};

/// How long a start waits for the running copy to answer each file that it hands over. One that
/// is not answered by then is waiting behind the running copy's work, which takes it when it is
/// done.
inline constexpr std::chrono::milliseconds HandOverAnswerWait = std::chrono::seconds(10);

/// Hands a command line over to the running copy, or without one asks the operator which to use.
StartKind MeetRunningCopy(const CommandLine& line,
                          std::chrono::milliseconds answerWait = HandOverAnswerWait);

} // namespace shopfloor::shell
