// What the stand-ins that run without windows share: OPTION VALUE arguments, and a failure that is
// told on the standard error stream.
#pragma once

#include "platform/error.h"
#include "platform/text.h"

#include <fmt/format.h>

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace peers {

using ConsoleRun = std::function<void(std::span<char*> arguments)>;
using OptionTaker = std::function<void(std::string_view option, const std::string& value)>;

/// Runs `run` with the arguments that follow the program's name. A failure prints its text and
/// gives EXIT_FAILURE.
int RunConsoleProgram(int argc, char** argv, const ConsoleRun& run);

/// Hands each OPTION VALUE pair to `take`, in order; an option without its value throws `usage`.
void TakeOptions(std::span<char*> arguments, std::string_view usage, const OptionTaker& take);

/// The value of `option` as a number of 0 or more that `Number` holds.
template <class Number>
[[nodiscard]] Number OptionNumber(std::string_view option, const std::string& value)
{
    const std::optional<std::int64_t> parsed = platform::ParseInteger(value);
    if (!parsed || *parsed < 0 || !std::in_range<Number>(*parsed))
        throw platform::Error(fmt::format("{} takes a number.", option));
    return static_cast<Number>(*parsed);
}

} // namespace peers
