// Sends a drawing's file to the output byte for byte.
#pragma once

#include "graphics/output/output_folder.h"
#include "shopfloor/output/run_context.h"

namespace shopfloor::output {

/// Returns the file that it now is in the output folder; empty for a printer or port. Throws unless
/// all of it was sent.
std::string PrintImagePassThrough(RunContext& run, const records::Image& drawing,
                                  graphics::OutputFiles& files);

} // namespace shopfloor::output
