// What a start does when the station already has a running copy of the program.
#pragma once

#include "shopfloor/shell/command_line.h"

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

/// Hands a command line over to the running copy, or without one asks the operator which to use.
StartKind MeetRunningCopy(const CommandLine& line);

} // namespace shopfloor::shell
