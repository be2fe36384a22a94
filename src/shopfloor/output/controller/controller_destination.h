// Hands a job to the printer controller: its sheets go to the print engine as one set, and what its
// ticket needs goes into the hand-off block.
#pragma once

#include "platform/messenger.h"
#include "platform/named_objects.h"
#include "records/controller_handoff.h"
#include "shopfloor/output/destinations/engine_destination.h"

namespace shopfloor::output {

/// The main program's side of the hand-off block, which lives from the first job on and only grows.
class ControllerHandoff {
public:
    /// The engine has yet to finish with the last job.
    [[nodiscard]] bool IsPending() const;
    /// Throws while another job is pending.
    void Offer(records::ControllerHandoffBlock job);
    /// For a job that the engine will never hear of.
    void Withdraw();

private:
    void Grow(std::size_t size);

    std::optional<platform::SharedMemory> block_;
};

/// Why the controller cannot be printed to just now, as the operator is to be told.
[[nodiscard]] std::optional<platform::Box> FindControllerObstacle(const shell::Station& station);

/// The controller makes the sets and the copies, so every sheet is sent once.
class ControllerDestination final : public EngineDestination {
public:
    /// Throws when there is an obstacle.
    ControllerDestination(RunContext& run, ControllerHandoff& handoff);

    void BeginRun(std::span<records::Image* const> drawings, records::Image* banner) override;
    void Print(records::Image& drawing, const SheetOrder& order) override;
    void EndRun(bool complete) override;

private:
    [[nodiscard]] records::ControllerHandoffBlock
    Describe(std::span<records::Image* const> drawings, const records::Image* banner) const;

    ControllerHandoff& handoff_;
    bool posted_ = false;
};

} // namespace shopfloor::output
