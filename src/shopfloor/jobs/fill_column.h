// Copying one setting of a drawing to the other drawings of its job.
#pragma once

#include "shopfloor/jobs/columns.h"

namespace records {
class Image;
}

namespace shopfloor::jobs {

class Job;

enum class Reach { Preceding, Following, All };

/// Only marked drawings of the source's own level take the value, where the column is editable
/// for them. Backwards, a member reaches no further than its own parent's members.
void FillColumn(Job& job, const records::Image& source, Column column, Reach reach);

} // namespace shopfloor::jobs
