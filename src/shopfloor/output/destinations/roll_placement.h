// Lays a sheet onto one of the plotter's rolls: turned for the folder, or to fit.
#pragma once

#include "graphics/rolls/fold_orientation.h"
#include "graphics/rolls/roll_choice.h"
#include "shopfloor/output/run_context.h"

namespace shopfloor::output {

/// Lives as long as a run, so that the operator is asked about another medium only once.
class RollPlacement {
public:
    RollPlacement(RunContext& run, graphics::DeviceRolls& rolls)
        : run_(run), rolls_(rolls), chooser_(rolls)
    {}

    /// Changes `sheet`, which is at the plotter's resolution, and the fold method of `options`.
    /// Throws when no roll will do.
    graphics::RollChoice Place(records::Image& sheet, records::PrinterOptions& options,
                               bool autoRotate);

private:
    graphics::RollChoice ChooseRoll(const records::Image& sheet, graphics::SheetSize size,
                                    const records::PrinterOptions& options, bool autoRotate);

    RunContext& run_;
    graphics::DeviceRolls& rolls_;
    graphics::RollChooser chooser_;
};

} // namespace shopfloor::output
