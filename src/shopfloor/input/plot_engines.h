// CGM files and DGN plot parameter files: an outside plot engine makes a ZMF file of them, and the
// ZMF converter vector code. $ZPSPRG names the engines' folder and $ZPSWRK their work folder.
#pragma once

#include "shopfloor/input/conversion_context.h"
#include "shopfloor/input/converter_options.h"

namespace shopfloor {

/// Beside the shared codes: 2 bad path, 3 parameter file not written, 4 folder not accessible, 5
/// engine not started.
[[nodiscard]] int RunCgmConverter(ConversionContext& context, ConverterOptions& options,
                                  records::Image& drawing);

/// Beside the shared codes: 3 folder not accessible, 4 engine not started, 5 $ZPSPRG not set.
[[nodiscard]] int RunParConverter(ConversionContext& context, ConverterOptions& options,
                                  records::Image& drawing);

} // namespace shopfloor
