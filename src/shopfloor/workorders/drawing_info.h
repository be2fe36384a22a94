// The drawings of a job as the work-order library's receipt lists them: one drawing-information
// object each, named by the customer's file as the books name it, with its copies, sizes, medium
// and finishing as the job grid shows them.
#pragma once

#include "orderforms/interfaces.h"

namespace shopfloor::jobs {
class Job;
}

namespace shopfloor::workorders {

/// An array of one drawing object for each top-level drawing whose file was found and known, in
/// the job's order; empty for none. False when an object could not be made or filled.
[[nodiscard]] bool PImageToKzwVuDrawingInfo(const jobs::Job& job, platform::Variant& drawings);

} // namespace shopfloor::workorders
