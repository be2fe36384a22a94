// Plotting CAD drawings to HP-GL files with the CAD product's own batch-plot program.
#pragma once

#include "shopfloor/input/conversion_context.h"

namespace shopfloor {

enum BatchPlotCode : int {
    BatchPlotted = 0,
    BatchStopped = 1,
    BatchPlotMissing = 2,
    BatchPlotUnknown = 3,
    BatchNotStarted = 4,
};

/// Each drawing becomes its plot file, and is given to `convert`, which says whether it succeeded.
/// The files of the run stay beside the drawings.
[[nodiscard]] BatchPlotCode RunBatchPlot(ConversionContext& context,
                                         std::span<records::Image* const> drawings,
                                         const std::function<bool(records::Image&)>& convert);

} // namespace shopfloor
