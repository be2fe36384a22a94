// The automatic choice of the paper that a drawing is printed on.
#pragma once

#include "records/image.h"

namespace shopfloor::jobs {

class JobContext;

/// Sets the paper to the first of the shop's own sizes that fits, else to the standard size that
/// fits best, else to the drawing's own size. Members, layered documents and their pages keep
/// theirs. Open vector code is measured by what it draws, and centred when that is far off.
void AutoSelectPaperSize(records::Image& drawing, const JobContext& context);

} // namespace shopfloor::jobs
