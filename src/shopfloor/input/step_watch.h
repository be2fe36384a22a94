// The progress of one step of a conversion, whether or not anybody watches.
#pragma once

#include "platform/process.h"
#include "shopfloor/input/conversion_context.h"

namespace shopfloor {

/// Steps may lie within each other.
class StepWatch {
public:
    StepWatch(ConversionContext& context, const ConversionStep& step);
    StepWatch(const StepWatch&) = delete;
    StepWatch& operator=(const StepWatch&) = delete;
    ~StepWatch();

    /// Both give false once the operator has cancelled.
    bool ShowPercent(int percent);
    bool ShowLine(std::string_view line);
    [[nodiscard]] bool Cancelled() const { return context_.cancelled; }

    /// For converter libraries, whose callback carries no context: reports to the innermost step of
    /// this thread, and answers nonzero to stop.
    static int Callback(int percent) noexcept;
    /// Whether the innermost step of this thread was cancelled.
    [[nodiscard]] static bool InnermostCancelled() noexcept;

    /// Waits for a program however long it takes, and ends it on a cancel. Throws when it cannot
    /// start.
    [[nodiscard]] platform::RunResult Run(const platform::Command& command);

private:
    bool Report(const platform::ProgressState& state);

    ConversionContext& context_;
    std::unique_ptr<platform::Progress> progress_;
    StepWatch* outer_;
};

/// Whether a program came to its own end: neither cancelled nor killed. What a program leaves that
/// did not is not to be trusted. The exit codes of unknown programs mean nothing to us.
[[nodiscard]] bool RanToItsEnd(const platform::RunResult& result);

enum class ProgramEnd { Ended, NotStarted, Stopped };

/// Runs a plot engine or the batch-plot program, and tells the operator when that fails.
[[nodiscard]] ProgramEnd RunExternalConverter(const platform::Command& command, StepWatch& watch);

} // namespace shopfloor
