// The shop's own program that is run on each file of a type before it is converted.
#pragma once

#include "shopfloor/input/conversion_context.h"

namespace shopfloor {

/// Runs the pre-processor of the drawing's type, if it has one and the drawing has not been through
/// one. The drawing takes the first file that it writes, and the job the others. True when there
/// was one to run, even if it wrote nothing. Throws Cancelled, and Error when its files cannot be
/// used.
bool RunFilePreprocessor(ConversionContext& context, records::Image& drawing);

} // namespace shopfloor
