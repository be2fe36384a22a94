#include "shopfloor/input/step_watch.h"

#include "platform/error.h"
#include "platform/log.h"
#include "uistrings/input.h"

#include <algorithm>

namespace shopfloor {
namespace {

thread_local StepWatch* innermost = nullptr;

} // namespace

StepWatch::StepWatch(ConversionContext& context, const ConversionStep& step)
    : context_(context),
      progress_(context.hooks.watch ? context.hooks.watch(step) : nullptr),
      outer_(std::exchange(innermost, this))
{}

StepWatch::~StepWatch()
{
    innermost = outer_;
}

bool StepWatch::Report(const platform::ProgressState& state)
{
    if (progress_ && !progress_->Report(state))
        context_.cancelled = true;
    return !context_.cancelled;
}

bool StepWatch::ShowPercent(int percent)
{
    constexpr int Whole = 100;
    const auto done = static_cast<std::uint64_t>(std::clamp(percent, 0, Whole));
    return Report({.item = fmt::format("{}%", done), .itemDone = done, .itemSize = Whole});
}

bool StepWatch::ShowLine(std::string_view line)
{
    return Report({.item = line});
}

int StepWatch::Callback(int percent) noexcept
{
    if (!innermost)
        return 0;
    if (platform::Guarded(false, [&] { return innermost->ShowPercent(percent); }))
        return 0;
    innermost->context_.cancelled = true;
    return 1;
}

bool StepWatch::InnermostCancelled() noexcept
{
    return innermost && innermost->Cancelled();
}

platform::RunResult StepWatch::Run(const platform::Command& command)
{
    using Clock = std::chrono::steady_clock;
    const auto keepGoing = [this, start = Clock::now()] {
        const auto elapsed = std::chrono::duration_cast<std::chrono::seconds>(Clock::now() - start);
        return ShowLine(msg::ConverterElapsed(elapsed.count()).text);
    };
    platform::RunResult result = platform::RunProgram(command, {.keepGoing = keepGoing});
    if (!result.Succeeded() && !Cancelled())
        platform::LogWarning(fmt::format("{} ended with code {}: {:.500}{:.500}", command.program,
                                         result.exitCode, result.output, result.errorOutput));
    return result;
}

bool RanToItsEnd(const platform::RunResult& result)
{
    constexpr int KilledBySignal = 128;
    constexpr int HighestSignal = 64;
    const bool killed =
        result.exitCode > KilledBySignal && result.exitCode <= KilledBySignal + HighestSignal;
    return result.ending == platform::RunResult::Ending::Exited && !killed;
}

ProgramEnd RunExternalConverter(const platform::Command& command, StepWatch& watch)
{
    try {
        if (RanToItsEnd(watch.Run(command)))
            return ProgramEnd::Ended;
    } catch (const platform::Error& failure) {
        platform::Tell(msg::ConverterNotStarted(command.program, failure.what()));
        return ProgramEnd::NotStarted;
    }
    if (!watch.Cancelled())
        TellCannotProcess(command.program, "The program broke down.");
    return ProgramEnd::Stopped;
}

} // namespace shopfloor
