// Hands the sheets to the print engine, through the command queue. The engine accounts them.
#pragma once

#include "platform/message_window.h"
#include "plotengine/queue/set_printing.h"
#include "shopfloor/output/run_context.h"

namespace shopfloor::output {

/// The window of a running print host that serves the destination.
[[nodiscard]] std::optional<platform::WindowId> FindEngineWindow(records::Destination destination);

/// A set that cannot be posted whole is cancelled. A window that waits for the job hears of it
/// once: its drawings are then kept in one set.
class EngineDestination : public SheetDestination {
public:
    explicit EngineDestination(RunContext& run, plotengine::PostingPatience patience = {});

    bool FeedsPrinter() const override { return false; }
    void Print(records::Image& drawing, const SheetOrder& order) override;
    void EndRun(bool complete) override;

protected:
    RunContext& run_;

private:
    [[nodiscard]] records::Image SheetToPost(records::Image& drawing, const SheetOrder& order);
    void StartJobSet(const SheetOrder& order, bool notifies);
    void EndCurrentSet();
    void CancelCurrentSet();

    plotengine::CSetPrinting queue_;
    plotengine::SetId openSet_ = plotengine::NoSet;
};

} // namespace shopfloor::output
