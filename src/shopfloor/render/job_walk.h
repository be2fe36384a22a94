// The order in which the viewer goes through a job: each drawing, then its members.
#pragma once

#include "shopfloor/jobs/job.h"

namespace shopfloor::render {

/// Null at the ends of the job. The page of a layered document, and its members, stand for the
/// document. Going back passes over the members of the drawings before, going on visits them.
[[nodiscard]] records::Image* PreviousJobImage(const jobs::Job& job, const records::Image& drawing);
[[nodiscard]] records::Image* NextImageOrSubImage(const jobs::Job& job,
                                                  const records::Image& drawing);

/// Between a layered document and its page: all that the viewer can change.
void CopyPageLayout(const records::Image& from, records::Image& to);

/// Lets go of the page that a layered document was expanded to for showing; the document keeps the
/// page's layout. `keepFiles` is for stations whose print engine may still have to read them.
void ReleaseTemporaryPageImage(records::Image& document, bool keepFiles);

} // namespace shopfloor::render
